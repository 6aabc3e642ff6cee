#pragma once
#include "engine/ui/event_system.h"
#include "engine/signal.h"

namespace engine {

// Tints its target graphic by state. A widget that is not interactable still
// takes the pointer (its graphic blocks what lies below) but does nothing.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ILayoutListener {
 public:
  struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // defaults to the Graphic on this object
  ColorBlock colors;

  bool isPressed() const { return pressed_ && interactable; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeforeLayout() override;

 private:
  bool pressed_ = false;
};

// Calls its listeners when clicked (released over it after a press on it).
class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
