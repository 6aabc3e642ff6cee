#pragma once
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/world.h"

namespace engine {

class SpriteRenderer;

// Drawing that other services add to a frame (the UI toolkit, debug views).
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  // Before anything is drawn, with the main camera's view (null without a camera).
  virtual void BeforeDraw(const CameraView* view) {}
  // Over the sprites, in world space.
  virtual void DrawWorld(Graphics& g, const CameraView& view) {}
  // Over everything, in screen space.
  virtual void DrawScreen(Graphics& g) {}
};

// Draws the frame in the Render phase: the main camera's sprites (sorted by
// layer, order, then y for the top-down view), world-space hooks, screen hooks.
// The default backend is NullGraphics, so headless worlds run the same passes
// without pixels. The caller composes and presents (see Graphics).
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;
  int order() const override { return 1000; }
  void Render() override;

  void SetBackend(std::unique_ptr<Graphics> g);
  Graphics& graphics() { return *graphics_; }

  Camera* mainCamera() const;
  // Sprite renderers drawn last frame, back to front (valid until the next frame).
  const std::vector<const SpriteRenderer*>& lastDrawn() const { return drawn_; }
  const DrawStats& lastStats() const { return graphics_->stats(); }

  void AddHook(RenderHook* h);
  void RemoveHook(RenderHook* h);

  // Called by the components themselves.
  void AddSprite(SpriteRenderer* r);
  void RemoveSprite(SpriteRenderer* r);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);

 private:
  void DrawSprites(const CameraView& view);
  std::unique_ptr<Graphics> graphics_;
  std::vector<SpriteRenderer*> sprites_;  // enable order; null = removed
  size_t removedSprites_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<RenderHook*> hooks_;
  std::vector<const SpriteRenderer*> drawn_;
  struct Item;
  std::vector<Item> items_;
};

}  // namespace engine
