#pragma once
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The root of a UI tree. A screen canvas covers the logical screen and is drawn
// over the world; canvases draw and take pointer input in sortingOrder (higher
// on top). A world-space canvas is drawn over the sprites at its transform,
// pixelsPerUnit canvas pixels to a world unit; it takes no pointer input.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;
  float pixelsPerUnit = 16;

  bool isRootCanvas() const;
  // World-space canvas: canvas pixels (relative to its pivot) to world units and back.
  Vec2 CanvasToWorld(Vec2 canvasPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  long long seq_ = 0;
};

// A new canvas object (root of a UI tree).
Canvas* CreateCanvas(const std::string& name, Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpace,
                     int sortingOrder = 0, Transform* parent = nullptr);

}  // namespace engine
