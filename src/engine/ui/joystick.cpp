/*
 * Turns the position of one pointer into a direction of length 1 at most and moves the handle to
 * match; pointer_ names the owner until Release.
 */
#include "engine/ui/joystick.h"

#include <algorithm>

namespace engine {

void Joystick::OnPointerDown(PointerEventData& e) {
  if (pointer_ != kNone) return;  // a second finger does not take over
  pointer_ = e.pointerId;
  Track(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointer_) Track(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId == pointer_) Release();
}

void Joystick::Track(Vec2 p) {
  RectTransform* bg = background ? background.get() : RectOf(this);
  Rect r = bg->canvasRect();
  Vec2 radius{r.width / 2, r.height / 2};
  if (radius.x <= 0 || radius.y <= 0) return;
  // Each axis is measured in its own half-size: 50 right of the centre of a 200 wide background
  // gives 0.5.
  Vec2 v{(p.x - (r.x + radius.x)) / radius.x, (p.y - (r.y + radius.y)) / radius.y};
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  float m = v.magnitude();
  if (m > 1) v = v / m;
  input_ = m < deadZone ? Vec2{} : v;
  if (RectTransform* h = handle.get()) {
    // The handle follows v, not input_, so it moves even inside the dead zone.
    Vec2 s = bg->frame().scale;
    h->anchoredPosition = {v.x * radius.x * handleRange / (s.x ? s.x : 1), v.y * radius.y * handleRange / (s.y ? s.y : 1)};
  }
}

void Joystick::Release() {
  pointer_ = kNone;
  input_ = {};
  if (RectTransform* h = handle.get()) h->anchoredPosition = {};
}

}  // namespace engine
