/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rectangles.
 * Value and range changes, from code or pointer, end in Set(), which clamps, stores, redraws and
 * then notifies. Pointer input first becomes a 0..1 fraction of the travel area.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
  // std::clamp needs ordered bounds, and min_ may exceed max_, for instance between two separate
  // setter calls.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because the range may have moved: value 1 in 0..1 is full,
  // but in 0..2 it is half.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A descending range still works: 4 in 10..0 gives -6 / -10 = 0.6.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    // Only anchors along the slide axis change. At t = 0.3, a reversed fill spans 0.7 to 1 and its
    // handle sits at 0.7.
    AxisOf(f->anchorMin, axis) = reverse ? 1 - t : 0;
    AxisOf(f->anchorMax, axis) = reverse ? 1 : t;
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reverse ? 1 - t : t;
    AxisOf(h->anchorMin, axis) = at;
    AxisOf(h->anchorMax, axis) = at;
  }
}

void Slider::OnBeforeLayout() {
  Selectable::OnBeforeLayout();
  // direction and the rectangles are public fields without setters, so changes to them are picked
  // up here.
  UpdateVisuals();
}

void Slider::FromPointer(Vec2 p) {
  // The area the handle travels in: the handle's parent, else the fill's, else the slider.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = RectOf(this);
  Rect r = area->canvasRect();
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  float len = axis == 0 ? r.width : r.height;
  if (len <= 0) return;
  float t = axis == 0 ? (p.x - r.x) / len : (p.y - r.y) / len;
  t = std::clamp(t, 0.f, 1.f);
  // Undoes the mirroring in UpdateVisuals(). In an area from x 100, 200 wide, a press at 150 gives
  // 0.25, or 0.75 for RightToLeft.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (interactable) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (interactable) FromPointer(e.position);
}

}  // namespace engine
