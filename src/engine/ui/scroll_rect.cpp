/*
 * Turns drags, wheel steps and normalized positions into shifts of the content's anchoredPosition.
 * The input handlers and SetAxis() compute a canvas-space delta and hand it to MoveContent(),
 * which applies it, clamps it when asked and notifies listeners. ClampOffset() measures the
 * correction that brings the content back over the view. It is used after a move and again after
 * layout, since layout may have resized either rectangle.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace engine {
namespace {

Vec2 ParentScale(RectTransform* rt) {
  RectTransform* p = rt->parentRect();
  return p ? p->frame().scale : Vec2{1, 1};
}

}  // namespace

void ScrollRect::Awake() { RectOf(this); }

void ScrollRect::OnBeforeLayout() {
  // The viewport clips what scrolls out of it (set here: templates assign the
  // viewport after the component wakes).
  GameObject* vp = View()->gameObject();
  if (!vp->GetComponent<RectMask2D>()) vp->AddComponent<RectMask2D>();
}

RectTransform* ScrollRect::View() { return viewport ? viewport.get() : RectOf(this); }

// The hidden length is what the view cannot show. Content 300 tall in a view of 100 hides 200;
// with its bottom 200 below the view's, the result is 1, the top. Content that fits has no range
// to divide by, so it reports 1 if its low edge lies below the view's, else 0.
Vec2 ScrollRect::normalizedPosition() {
  RectTransform* c = content.get();
  if (!c) return {0, 0};
  Rect cr = c->canvasRect(), vr = View()->canvasRect();
  auto axis = [](float cmin, float csize, float vmin, float vsize) {
    float hidden = csize - vsize;
    if (hidden <= 0.001f) return vmin > cmin + 0.001f ? 1.f : 0.f;
    return (vmin - cmin) / hidden;
  };
  return {axis(cr.x, cr.width, vr.x, vr.width), axis(cr.y, cr.height, vr.y, vr.height)};
}

void ScrollRect::SetAxis(int a, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  // Sizes must be current: content that just got items has not been laid out yet.
  LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  Rect cr = c->canvasRect(), vr = View()->canvasRect();
  float cmin = a == 0 ? cr.x : cr.y, csize = a == 0 ? cr.width : cr.height;
  float vmin = a == 0 ? vr.x : vr.y, vsize = a == 0 ? vr.width : vr.height;
  float hidden = csize - vsize;
  // Inverse of normalizedPosition(): with 200 hidden, v = 1 puts the content's low edge 200 below
  // the view's, and v = 0 lines the low edges up.
  float target = vmin - std::clamp(v, 0.f, 1.f) * hidden;
  Vec2 d;
  AxisOf(d, a) = target - cmin;
  MoveContent(d, movementType == MovementType::Clamped);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetAxis(0, v.x);
  SetAxis(1, v.y);
}

// Canvas-space shift that closes a gap between content and view, zero on axes that do not scroll.
// Content must be set; callers check it first.
Vec2 ScrollRect::ClampOffset() {
  RectTransform* c = content.get();
  Rect cr = c->canvasRect(), vr = View()->canvasRect();
  Vec2 off;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float cmin = a == 0 ? cr.x : cr.y, csize = a == 0 ? cr.width : cr.height;
    float vmin = a == 0 ? vr.x : vr.y, vsize = a == 0 ? vr.width : vr.height;
    // Content smaller than the view counts as view-sized around its pivot.
    if (csize < vsize) {
      // Content 40 tall with pivot 1 in a view of 100 is treated as reaching 60 further down, so
      // the correction lines up the top edges. With pivot 0 the bottom edges meet.
      float piv = AxisOf(c->pivot, a);
      cmin -= (vsize - csize) * piv;
      csize = vsize;
    }
    float cmax = cmin + csize, vmax = vmin + vsize;
    if (cmin > vmin)
      AxisOf(off, a) = vmin - cmin;
    else if (cmax < vmax)
      AxisOf(off, a) = vmax - cmax;
  }
  return off;
}

void ScrollRect::MoveContent(Vec2 d, bool clamp) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 s = ParentScale(c);
  if (s.x != 0) c->anchoredPosition.x += d.x / s.x;
  if (s.y != 0) c->anchoredPosition.y += d.y / s.y;
  if (clamp) {
    // Measured after the move above, because ClampOffset() reads the content's current rectangle.
    Vec2 off = ClampOffset();
    if (s.x != 0) c->anchoredPosition.x += off.x / s.x;
    if (s.y != 0) c->anchoredPosition.y += off.y / s.y;
  }
  Vec2 n = normalizedPosition();
  if (std::fabs(n.x - lastNotified_.x) > 1e-4f || std::fabs(n.y - lastNotified_.y) > 1e-4f) {
    // Stored before the listeners run, so one that sets the same position again does not cause
    // another notification.
    lastNotified_ = n;
    onValueChanged.Invoke(n);
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  dragging_ = true;
  // Starts from the press point, so movement made before the drag was recognised is included in
  // the first step.
  dragStartPointer_ = e.pressPosition;
  dragStartContent_ = c->position();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  // The goal is counted from the start of the drag, not from the last event. After a clamped drag
  // overshoots an edge by 50, the pointer must come back those 50 before the content follows.
  Vec2 goal = dragStartContent_ + (e.position - dragStartPointer_);
  Vec2 d = goal - c->position();
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContent(d, movementType == MovementType::Clamped);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  Vec2 w = e.scrollDelta;
  // One wheel serves the only scrolling axis.
  if (vertical && !horizontal) {
    // The larger wheel component wins, so a sideways wheel also scrolls a vertical list. In the
    // horizontal case the sign flips: w.y = -1 becomes w.x = 1, and the content moves left by
    // scrollSensitivity.
    if (std::fabs(w.x) > std::fabs(w.y)) w.y = w.x;
    w.x = 0;
  } else if (horizontal && !vertical) {
    if (std::fabs(w.y) > std::fabs(w.x)) w.x = -w.y;  // wheel down scrolls right
    w.y = 0;
  }
  // Wheel up shows what is above (the content moves down); right shows what is to the right.
  MoveContent({-w.x * scrollSensitivity, -w.y * scrollSensitivity}, movementType == MovementType::Clamped);
}

void ScrollRect::OnAfterLayout() {
  if (content && movementType == MovementType::Clamped) {
    Vec2 off = ClampOffset();
    // The offset is already the full correction, so no second clamp is needed. Skipping zero
    // offsets avoids needless work on frames where nothing is out of place.
    if (off.x != 0 || off.y != 0) MoveContent(off, false);
  }
}

}  // namespace engine
