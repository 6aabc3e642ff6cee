#pragma once
#include "engine/ui/button.h"

namespace engine {

// A value between min and max, clamped (and rounded with wholeNumbers), set by
// pressing or dragging along its handle area. The fill and handle rectangles
// follow the value. Listeners hear only real changes.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void UpdateVisuals();
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnBeforeLayout() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void FromPointer(Vec2 screen);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace engine
