#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class Canvas;
enum class Axis { Horizontal = 0, Vertical = 1 };

inline float& AxisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A UI object's rectangle relative to its parent's: anchors (fractions of the
// parent rectangle), pivot (fraction of its own), the pivot's offset from the
// anchors' reference point, and the size beyond the anchors' span. Canvas
// coordinates are canvas pixels from the bottom-left, y up; for a screen canvas
// they equal screen coordinates. The Transform's localScale scales the rectangle
// about its pivot (rotation does not apply to UI).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  struct Frame {
    Vec2 pivotPosition;  // canvas pixels
    Vec2 scale{1, 1};    // canvas pixels per local pixel
    Vec2 size;           // local pixels
  };
  Frame frame() const;

  Vec2 size() const { return frame().size; }
  Rect rect() const;        // local, relative to the pivot (x, y = bottom-left)
  Rect canvasRect() const;  // where it lies on its canvas
  Vec2 position() const { return frame().pivotPosition; }
  void SetPosition(Vec2 canvasPoint);
  bool Contains(Vec2 canvasPoint) const { return canvasRect().Contains(canvasPoint); }

  Vec2 offsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }
  Vec2 offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, inset by the given pixels on every side.
  void Stretch(float inset = 0);
  // Anchors and pivot at one point of the parent (0..1 each), at an offset.
  void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

  RectTransform* parentRect() const;  // nearest ancestor with a RectTransform
  Canvas* canvas() const;             // nearest canvas at or above this object
  Canvas* rootCanvas() const;
};

// Gets or adds the object's RectTransform (UI objects always have one).
RectTransform* RectOf(GameObject* go);
RectTransform* RectOf(Component* c);
// A new UI object under a parent, with a RectTransform.
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

}  // namespace engine
