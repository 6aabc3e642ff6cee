#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

// Where the picture looks this frame: the world point at its centre and the
// logical pixels per world unit.
struct CameraView {
  Vec2 center;
  float pixelsPerUnit = 16;
  int width = 0, height = 0;  // logical pixels

  // Logical pixels from the top-left (y down), as the drawing backend wants them.
  Vec2 WorldToPixel(Vec2 world) const;
  Vec2 PixelToWorld(Vec2 pixel) const;
  // Screen coordinates: logical pixels from the bottom-left (y up).
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Rect worldRect() const;  // visible area, x/y = bottom-left corner
};

// A shape the camera's view stays inside: a rectangle or a polygon in world units.
struct ConfineShape {
  std::vector<Vec2> polygon;  // world points, either winding; a rectangle is four
  bool empty() const { return polygon.size() < 3; }
  static ConfineShape FromRect(Rect r);
  bool Contains(Vec2 p) const;
  Vec2 ClosestPoint(Vec2 p) const;  // on the boundary
  Rect bounds() const;
};

// A 2D camera. It follows a target, keeps its view inside a confining shape,
// zooms by field of view (60 is the normal zoom, smaller is closer) and adds a
// shake offset that never moves its transform. The view is worked out once per
// frame, after LateUpdate, just before drawing.
class Camera : public Component {
 public:
  static constexpr float kNormalFieldOfView = 60;

  float fieldOfView = kNormalFieldOfView;
  float pixelsPerUnit = 16;  // logical pixels per world unit at the normal zoom
  Color backgroundColor{0.08f, 0.08f, 0.1f, 1};

  Ref<GameObject> followTarget;
  Vec2 followOffset;
  float followDamping = 0;  // seconds to close most of the gap; 0 = locked on

  Vec2 shakeOffset;  // added to the view, cleared by whoever set it

  // The camera tagged "MainCamera", else the first enabled one; null if none.
  static Camera* main();

  void Follow(GameObject* target) { followTarget = target; }
  void SetConfineRect(Rect r) { confine_ = ConfineShape::FromRect(r); }
  void SetConfinePolygon(std::vector<Vec2> worldPoints) { confine_.polygon = std::move(worldPoints); }
  void ClearConfine() { confine_.polygon.clear(); }
  const ConfineShape& confineShape() const { return confine_; }

  // Zoom factor from the field of view: a narrower angle shows less of the world,
  // as a perspective camera at a fixed distance would.
  float zoom() const;
  Vec2 viewSizeInUnits() const;
  // Moves the transform towards the target and into the shape; dt 0 jumps there.
  void UpdateView(float dt);
  CameraView view() const;

  // Screen (logical pixels, y up) to world and back; z passes through.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 Confined(Vec2 center) const;
  ConfineShape confine_;
};

}  // namespace engine
