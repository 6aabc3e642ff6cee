#include "engine/app.h"

#include <SDL.h>

#include <atomic>

#include "engine/log.h"
#include "engine/window.h"

namespace engine {
namespace {
std::atomic<bool> g_quit{false};
}

void RequestQuit() { g_quit = true; }
bool QuitRequested() { return g_quit; }

namespace {

int RunHeadless(World& world, const RunOptions& opts, const RunHooks& hooks) {
  FakeClock clock;
  world.SetClock(&clock);
  if (hooks.onStart) hooks.onStart(true);
  if (!opts.startScene.empty()) world.LoadScene(opts.startScene);
  long long frames = opts.frames < 0 ? 600 : opts.frames;
  for (long long i = 0; i < frames && !g_quit; ++i) {
    clock.Advance(opts.headlessDelta);
    world.Step(opts.headlessDelta);
    if (hooks.onFrameEnd) hooks.onFrameEnd();
  }
  world.SendApplicationQuit();
  if (hooks.onStop) hooks.onStop();
  world.SetClock(nullptr);
  return 0;
}

int RunWindowed(World& world, const RunOptions& opts, const RunHooks& hooks) {
  Window window;
  if (!window.Open(opts.title, opts.windowWidth, opts.windowHeight)) return 1;
  if (hooks.onStart) hooks.onStart(false);
  if (!opts.startScene.empty()) world.LoadScene(opts.startScene);
  SystemClock clock;
  double last = clock.Now();
  bool paused = false;
  long long frame = 0;
  while (!g_quit && (opts.frames < 0 || frame < opts.frames)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        g_quit = true;
      } else if (e.type == SDL_WINDOWEVENT) {
        // Minimise or focus loss counts as the application going to the background.
        bool nowPaused = paused;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST: nowPaused = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED: nowPaused = false; break;
          default: break;
        }
        if (nowPaused != paused) {
          paused = nowPaused;
          world.SendApplicationPause(paused);
        }
      }
      world.DispatchEvent(e);
    }
    if (g_quit) break;
    double now = clock.Now();
    float dt = static_cast<float>(now - last);
    last = now;
    SDL_SetRenderDrawColor(window.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(window.renderer());
    world.Step(dt);
    SDL_RenderPresent(window.renderer());
    if (hooks.onFrameEnd) hooks.onFrameEnd();
    ++frame;
  }
  world.SendApplicationQuit();
  if (hooks.onStop) hooks.onStop();
  return 0;
}

}  // namespace

int RunGame(World& world, const RunOptions& opts, const RunHooks& hooks) {
  g_quit = false;
  return opts.headless ? RunHeadless(world, opts, hooks) : RunWindowed(world, opts, hooks);
}

}  // namespace engine
