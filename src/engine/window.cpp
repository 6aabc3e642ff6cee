/*
 * Opens the desktop window with its renderer and publishes the object as the current window only
 * once both exist. A failed open logs, returns false and leaves whatever was created for Close to
 * release. Close can run repeatedly, since it tests and nulls both pointers.
 */
#include "engine/window.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {
namespace {
Window* g_window = nullptr;
}

Window* Window::Current() { return g_window; }

bool Window::Open(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("SDL video init failed: {}", SDL_GetError());
    return false;
  }
  // SDL reads this hint when a texture is created, so it is set before the renderer can make any;
  // "0" selects nearest-pixel scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error("Cannot create window: {}", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error("Cannot create renderer: {}", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // Read back from the renderer, because the software fallback is requested without vsync.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Info("Renderer: {}{}", info.name ? info.name : "?", vsync_ ? " (vsync)" : "");
  // SDL starts with text input on; the input method stays closed until a field asks.
  SDL_StopTextInput();
  g_window = this;
  return true;
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Close() {
  if (g_window == this) g_window = nullptr;
  // The renderer goes before the window it draws into.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

}  // namespace engine
