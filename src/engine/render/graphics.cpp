/*
 * Draws through an SDL_Renderer into a logical-size target texture, then scales that picture onto
 * the output. A frame runs BeginFrame, the draw calls, Compose and Present; BeginFrame also
 * refreshes the Screen viewport that Compose reads. When no target texture can be made, drawing
 * goes straight to the output under SDL's own logical scaling and Compose does nothing. Surfaces
 * are uploaded on first use and kept in a texture cache keyed by address. SoftwareCanvas supplies
 * a renderer without a window, and ReadOutput with SavePng turns a frame into an image file.
 */
#include "engine/render/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_FRect ToFRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

SDL_Rect ToRect(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

struct SdlGraphics::Impl {
  // The map key is a bare address that may be reused after a surface is freed, so the weak pointer
  // tells whether the texture still belongs to a living surface, without keeping that surface
  // alive.
  struct Entry {
    std::weak_ptr<SDL_Surface> owner;
    SDL_Texture* texture = nullptr;
  };
  SDL_Texture* target = nullptr;
  int targetW = 0, targetH = 0;
  bool useTarget = true;
  std::unordered_map<const SDL_Surface*, Entry> textures;
  long long frames = 0;

  // Frees textures whose surface is gone. BeginFrame runs it every 120 frames, so a dead surface's
  // texture can linger that long.
  void Sweep() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

SdlGraphics::SdlGraphics(SDL_Renderer* renderer) : renderer_(renderer), impl_(std::make_unique<Impl>()) {
  if (renderer_) impl_->useTarget = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

// The textures belong to renderer_, which is not owned, so the renderer has to outlive this
// object.
SdlGraphics::~SdlGraphics() {
  for (auto& [k, e] : impl_->textures) SDL_DestroyTexture(e.texture);
  if (impl_->target) SDL_DestroyTexture(impl_->target);
}

int SdlGraphics::cachedTextures() const { return static_cast<int>(impl_->textures.size()); }

void SdlGraphics::EnsureTarget() {
  int w = Screen::width(), h = Screen::height();
  if (!impl_->useTarget) return;
  if (impl_->target && impl_->targetW == w && impl_->targetH == h) return;
  if (impl_->target) SDL_DestroyTexture(impl_->target);
  impl_->target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!impl_->target) {
    Log::Warning("No render target ({}); drawing straight to the window", SDL_GetError());
    // Nothing turns useTarget back on, so a failure is logged once rather than on every frame.
    impl_->useTarget = false;
    return;
  }
  SDL_SetTextureScaleMode(impl_->target, SDL_ScaleModeNearest);
  impl_->targetW = w;
  impl_->targetH = h;
}

void SdlGraphics::BeginFrame(Color clear) {
  stats_ = {};
  if (!renderer_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  int ww = 0, wh = 0;
  // A renderer without a window, such as a software one, leaves ww at 0, which Screen::SetOutput
  // takes as one output pixel per point.
  if (SDL_Window* win = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(win, &ww, &wh);
  Screen::SetOutput(ow, oh, ww, wh);
  EnsureTarget();
  if (impl_->useTarget) {
    SDL_SetRenderTarget(renderer_, impl_->target);
  } else {
    SDL_RenderSetLogicalSize(renderer_, Screen::width(), Screen::height());
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_RenderClear(renderer_);
  if (++impl_->frames % 120 == 0) impl_->Sweep();
}

SDL_Texture* SdlGraphics::TextureFor(const std::shared_ptr<SDL_Surface>& surface) {
  auto it = impl_->textures.find(surface.get());
  if (it != impl_->textures.end()) {
    // While the surface lives its first upload is reused, so later changes to its pixels do not
    // reach the texture.
    if (!it->second.owner.expired()) return it->second.texture;
    // Same address, new surface: the old texture is stale.
    SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (!t) {
    Log::Warning("Cannot upload a texture: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  impl_->textures[surface.get()] = {surface, t};
  return t;
}

void SdlGraphics::DrawSurface(const std::shared_ptr<SDL_Surface>& surface, const Rect& src, const Rect& dst,
                              Color tint, const DrawFlags& f) {
  // Counted before the early returns, so the totals match what NullGraphics reports for the same
  // calls.
  ++stats_.images;
  if (!renderer_ || !surface || tint.a <= 0) return;
  SDL_Texture* t = TextureFor(surface);
  if (!t) return;
  // The tint is stored on the texture, which several sprites may share, so it is set again for
  // every copy.
  SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(t, ToByte(tint.a));
  SDL_Rect s = ToRect(src);
  SDL_FRect d = ToFRect(dst);
  if (f.angle == 0 && !f.flipX && !f.flipY) {
    SDL_RenderCopyF(renderer_, t, &s, &d);
  } else {
    int flip = (f.flipX ? SDL_FLIP_HORIZONTAL : 0) | (f.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL wants the rotation centre in pixels from the top-left of dst: origin (0.5, 1) on a 16x32
    // dst gives (8, 32).
    SDL_FPoint c{f.origin.x * d.w, f.origin.y * d.h};
    SDL_RenderCopyExF(renderer_, t, &s, &d, f.angle, &c, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlGraphics::FillRect(const Rect& dst, Color c) {
  ++stats_.fills;
  if (!renderer_ || c.a <= 0) return;
  // BeginFrame leaves the blend mode at NONE, so translucent fills need it switched back here.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_FRect d = ToFRect(dst);
  SDL_RenderFillRectF(renderer_, &d);
}

void SdlGraphics::SetClip(const Rect* clip) {
  if (!renderer_) return;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = ToRect(*clip);
  // A null pointer would switch clipping off, so an area that rounds to nothing is still passed,
  // as an empty rectangle.
  if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlGraphics::Compose() {
  if (!renderer_ || !impl_->useTarget || !impl_->target) return;
  // The target has to be released first, or the copy would draw the texture onto itself. The black
  // clear paints the letterbox bars: a 640x360 picture at scale 2 in a 1600x900 output covers
  // 1280x720, starting at (160, 90).
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const auto& v = Screen::viewport();
  SDL_Rect d{v.x, v.y, static_cast<int>(std::lround(impl_->targetW * v.scale)),
             static_cast<int>(std::lround(impl_->targetH * v.scale))};
  SDL_RenderCopy(renderer_, impl_->target, nullptr, &d);
}

void SdlGraphics::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

// SDL reads from the current render target, so call this after Compose to get the scaled picture,
// and before Present, after which the back buffer's contents are undefined.
std::shared_ptr<SDL_Surface> SdlGraphics::ReadOutput() {
  if (!renderer_) return nullptr;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    Log::Warning("Cannot read the frame: {}", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
}

SoftwareCanvas::SoftwareCanvas(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) Log::Error("Cannot create a software renderer: {}", SDL_GetError());
}

SoftwareCanvas::~SoftwareCanvas() {
  // The renderer draws into surface_, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  std::error_code ec;
  auto target = std::filesystem::path(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Writing to a side file and renaming it keeps an existing image intact if the save fails. A
  // directory that could not be created shows up as a failed write below.
  std::string tmp = path + ".part";
  if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
    Log::Error("Cannot write {}: {}", path, IMG_GetError());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    // Logged before the clean-up, because remove overwrites ec.
    Log::Error("Cannot write {}: {}", path, ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
