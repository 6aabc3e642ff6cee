#pragma once
#include "engine/ui/event_system.h"

namespace engine {

// An on-screen stick: press inside the background and drag; the axes run -1..1
// from the background's centre to its edge (the handle follows, held inside),
// and return to 0 on release or when the stick is hidden. One pointer at a time.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };
  Ref<RectTransform> background;  // null: this object's rectangle
  Ref<RectTransform> handle;      // anchored at the background's centre
  float handleRange = 1;          // how far the handle travels, in radii
  float deadZone = 0;             // input below this magnitude reads 0
  AxisOptions axisOptions = AxisOptions::Both;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vec2 Direction() const { return input_; }
  bool isHeld() const { return pointer_ != kNone; }

  void Awake() override { RectOf(this); }
  void OnDisable() override { Release(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  static constexpr int kNone = -1000;
  void Track(Vec2 screen);
  void Release();
  Vec2 input_;
  int pointer_ = kNone;
};

}  // namespace engine
