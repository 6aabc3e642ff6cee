#pragma once
#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// What a frame drew; the null backend counts the same calls, so headless tests
// can check what a player would have seen.
struct DrawStats {
  int images = 0;  // surface copies (sprites, UI images, labels)
  int fills = 0;
  int sprites = 0;  // sprite renderers drawn by the camera
  int labels = 0;   // text labels drawn
};

struct DrawFlags {
  float angle = 0;           // degrees, clockwise on screen
  Vec2 origin{0.5f, 0.5f};   // rotation centre as a fraction of dst from its top-left
  bool flipX = false;
  bool flipY = false;
};

// The drawing backend. Coordinates are logical pixels from the top-left (y
// down), floats; the backend draws into the fixed logical picture and scales it
// to its output when the frame is presented.
class Graphics {
 public:
  virtual ~Graphics() = default;
  // False for the null backend: callers may skip producing pixels (text surfaces).
  virtual bool drawsPixels() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  // Copies src (pixels of the surface) to dst, tinted.
  virtual void DrawSurface(const std::shared_ptr<SDL_Surface>& surface, const Rect& src, const Rect& dst,
                           Color tint, const DrawFlags& flags = {}) = 0;
  virtual void FillRect(const Rect& dst, Color color) = 0;
  // Clip to a logical rectangle; nullptr clears.
  virtual void SetClip(const Rect* clip) = 0;
  // Scales the logical picture onto the output (letterboxed); then Present shows it.
  virtual void Compose() = 0;
  virtual void Present() = 0;
  // The composed output as an RGBA surface (null when there are no pixels).
  virtual std::shared_ptr<SDL_Surface> ReadOutput() = 0;

  DrawStats& stats() { return stats_; }
  const DrawStats& stats() const { return stats_; }

 protected:
  DrawStats stats_;
};

class NullGraphics : public Graphics {
 public:
  bool drawsPixels() const override { return false; }
  void BeginFrame(Color) override { stats_ = {}; }
  void DrawSurface(const std::shared_ptr<SDL_Surface>&, const Rect&, const Rect&, Color,
                   const DrawFlags&) override {
    ++stats_.images;
  }
  void FillRect(const Rect&, Color) override { ++stats_.fills; }
  void SetClip(const Rect*) override {}
  void Compose() override {}
  void Present() override {}
  std::shared_ptr<SDL_Surface> ReadOutput() override { return nullptr; }
};

// SDL_Renderer backend: draws into a logical-size target texture with nearest
// sampling, then copies it to the renderer's output at a whole-number scale.
class SdlGraphics : public Graphics {
 public:
  // Not owned. Works with any renderer, including SDL_CreateSoftwareRenderer.
  explicit SdlGraphics(SDL_Renderer* renderer);
  ~SdlGraphics() override;
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }

  bool drawsPixels() const override { return true; }
  void BeginFrame(Color clear) override;
  void DrawSurface(const std::shared_ptr<SDL_Surface>& surface, const Rect& src, const Rect& dst, Color tint,
                   const DrawFlags& flags) override;
  void FillRect(const Rect& dst, Color color) override;
  void SetClip(const Rect* clip) override;
  void Compose() override;
  void Present() override;
  std::shared_ptr<SDL_Surface> ReadOutput() override;

  int cachedTextures() const;

 private:
  struct Impl;
  SDL_Texture* TextureFor(const std::shared_ptr<SDL_Surface>& surface);
  void EnsureTarget();
  SDL_Renderer* renderer_;
  std::unique_ptr<Impl> impl_;
};

// A software renderer drawing into its own surface, for headless screenshots.
class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height);
  ~SoftwareCanvas();
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Writes an image file (PNG); replaces the file only once it is complete.
bool SavePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
