#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The desktop window and its renderer (accelerated with vsync, else SDL's
// software renderer); absent when headless.
class Window {
 public:
  bool Open(const std::string& title, int width, int height);
  void Close();
  ~Window() { Close(); }
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  void ToggleFullscreen();
  bool fullscreen() const;
  static Window* Current();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine
