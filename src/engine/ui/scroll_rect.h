#pragma once
#include "engine/ui/event_system.h"
#include "engine/signal.h"

namespace engine {

// Scrolls a content rectangle inside a viewport (which clips it) by dragging
// and by the mouse wheel. Normalized positions run 0..1: horizontal 0 = left
// edge shown, vertical 1 = top edge shown. Clamped movement keeps the content
// covering the viewport; content smaller than the viewport stays at its pivot side.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutListener {
 public:
  enum class MovementType { Unrestricted, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  float scrollSensitivity = 16;  // canvas pixels per wheel notch
  Signal<Vec2> onValueChanged;

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void ScrollToTop() { SetVerticalNormalizedPosition(1); }
  void ScrollToBottom() { SetVerticalNormalizedPosition(0); }
  void ScrollToLeft() { SetHorizontalNormalizedPosition(0); }
  void ScrollToRight() { SetHorizontalNormalizedPosition(1); }
  bool isDragging() const { return dragging_; }

  void Awake() override;
  void OnInitializePotentialDrag(PointerEventData& e) override {}
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnBeforeLayout() override;
  void OnAfterLayout() override;
  void OnDisable() override { dragging_ = false; }

 private:
  RectTransform* View();
  void SetAxis(int axis, float v);
  // Moves the content by a canvas-space delta, clamped when asked; notifies on change.
  void MoveContent(Vec2 delta, bool clamp);
  Vec2 ClampOffset();
  bool dragging_ = false;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
  Vec2 lastNotified_{-1, -1};
};

}  // namespace engine
