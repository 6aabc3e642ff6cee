#pragma once
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

struct SDL_Surface;

namespace engine {

class Canvas;

// Draws canvas rectangles (y up) onto the logical picture for one canvas.
class UiPainter {
 public:
  // Screen canvas: canvas pixels are logical pixels.
  explicit UiPainter(Graphics& g);
  // World-space canvas seen through a camera.
  UiPainter(Graphics& g, const Canvas& canvas, const CameraView& view);

  Graphics& graphics() { return g_; }
  bool drawsPixels() const { return g_.drawsPixels(); }
  // Logical pixels per canvas pixel (1 on a screen canvas).
  float pixelScale() const { return scale_; }
  // Canvas rectangle to logical pixels (y down), edges on whole pixels for a screen canvas.
  Rect ToPixels(const Rect& canvasRect) const;

  void Fill(const Rect& canvasRect, Color c);
  void DrawSurface(const std::shared_ptr<SDL_Surface>& s, const Rect& src, const Rect& pixelRect, Color c);
  void DrawSprite(const Sprite& sprite, const Rect& canvasRect, Color c);
  void DrawSliced(const Sprite& sprite, const Rect& canvasRect, Color c, float borderScale, bool fillCenter);

  void PushClip(const Rect& canvasRect);
  void PopClip();

 private:
  void ApplyClip();
  Graphics& g_;
  bool world_ = false;
  CameraView view_;
  Vec2 worldOrigin_;
  Vec2 worldScale_{1, 1};  // world units per canvas pixel
  float scale_ = 1;
  std::vector<Rect> clips_;  // logical pixels
};

// Anything the UI traversal draws, in tree order.
class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void DrawUi(UiPainter& p) = 0;
};

// Called on every active UI component around the per-frame layout pass.
class ILayoutListener {
 public:
  virtual ~ILayoutListener() = default;
  virtual void OnBeforeLayout() {}
  virtual void OnAfterLayout() {}
};

// Preferred sizes a component offers to layout groups and size fitters.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float preferredWidth() = 0;
  virtual float preferredHeight() = 0;
  virtual float minWidth() { return 0; }
  virtual float minHeight() { return 0; }
};

// A drawn UI element: colour and whether it takes pointer hits. A hit on a
// raycast target stops the pointer there, so a panel's background blocks the
// widgets behind it.
class Graphic : public Component, public UiDrawable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() { return RectOf(this); }
  // Multiplied into color by a widget's state (pressed, disabled).
  void SetStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }
  Color drawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b, color.a * stateTint_.a};
  }
  void Awake() override { RectOf(this); }

 private:
  Color stateTint_ = Color::White();
};

// A sprite (or a plain colour rectangle without one), simple, nine-sliced on
// the sprite's borders, or filled part-way for bars.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };
  SpritePtr sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;       // sliced: draw the middle
  float borderScale = 1;        // sliced: canvas pixels per border pixel
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;           // 0 left / bottom, 1 right / top
  float fillAmount = 1;

  void SetNativeSize();
  void DrawUi(UiPainter& p) override;
  float preferredWidth() override;
  float preferredHeight() override;
};

// Clips drawing and pointer hits of everything below it to its rectangle.
class RectMask2D : public Component {};

}  // namespace engine
