#include "engine/app.h"

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include <atomic>
#include <ctime>
#include <filesystem>

#include "engine/log.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/window.h"

namespace engine {
namespace {
std::atomic<bool> g_quit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");

// A terminal's Ctrl+C or a service manager's stop ends a run as closing the
// window does: through the quit handlers, which write what is pending.
extern "C" void OnStopSignal(int) { g_quit = true; }

// Installs the stop handlers for one run; the previous ones come back after it.
class StopSignals {
 public:
  StopSignals() {
    struct sigaction on {};
    on.sa_handler = &OnStopSignal;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART;
    sigaction(SIGINT, &on, &previousInt_);
    sigaction(SIGTERM, &on, &previousTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};
}  // namespace

void RequestQuit() { g_quit = true; }
bool QuitRequested() { return g_quit; }

namespace {

bool SaveFrame(Graphics& g, const std::string& path) {
  auto frame = g.ReadOutput();
  if (!frame || !SavePng(frame.get(), path)) {
    Log::Error("Screenshot failed: {}", path);
    return false;
  }
  Log::Info("Screenshot saved: {}", path);
  return true;
}

// "screenshot-20240131-142501.png" in dir, numbered if taken twice in a second.
std::string NextScreenshotPath(const std::string& dir) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path base = std::filesystem::path(dir.empty() ? "." : dir);
  std::filesystem::path p = base / (std::string("screenshot-") + stamp + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(p, ec); ++n)
    p = base / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
  return p.string();
}

// The engine services every run has; made before the first frame so none is
// created while the world walks its systems.
RenderSystem& PrepareSystems(World& world) {
  world.GetSystem<UISystem>();
  return world.GetSystem<RenderSystem>();
}

int RunHeadless(World& world, const RunOptions& opts, const RunHooks& hooks) {
  StopSignals stopSignals;  // windowed runs get both as SDL_QUIT
  FakeClock clock;
  world.SetClock(&clock);
  RenderSystem& rs = PrepareSystems(world);
  std::unique_ptr<SoftwareCanvas> canvas;
  Graphics* g = &rs.graphics();
  if (!opts.screenshotPath.empty()) {
    canvas = std::make_unique<SoftwareCanvas>(opts.windowWidth, opts.windowHeight);
    if (!canvas->renderer()) {
      world.SetClock(nullptr);  // the fake clock lives on this stack
      return 1;
    }
    auto backend = std::make_unique<SdlGraphics>(canvas->renderer());
    g = backend.get();
    rs.SetBackend(std::move(backend));
  }
  if (hooks.onStart) hooks.onStart(true);
  if (!opts.startScene.empty()) world.LoadScene(opts.startScene);
  long long frames = opts.frames < 0 ? 600 : opts.frames;
  int rc = 0;
  auto wallStart = std::chrono::steady_clock::now();
  for (long long i = 0; i < frames && !g_quit; ++i) {
    if (opts.headlessPaced)
      std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(i * double(opts.headlessDelta)));
    clock.Advance(opts.headlessDelta);
    world.Step(opts.headlessDelta);
    if (canvas && i == frames - 1) {
      g->Compose();
      if (!SaveFrame(*g, opts.screenshotPath)) rc = 1;
    }
    if (hooks.onFrameEnd) hooks.onFrameEnd();
  }
  world.SendApplicationQuit();
  if (hooks.onStop) hooks.onStop();
  rs.SetBackend(nullptr);  // its textures die with the renderer
  world.SetClock(nullptr);
  return rc;
}

int RunWindowed(World& world, const RunOptions& opts, const RunHooks& hooks) {
  Window window;
  if (!window.Open(opts.title, opts.windowWidth, opts.windowHeight)) return 1;
  RenderSystem& rs = PrepareSystems(world);
  auto backend = std::make_unique<SdlGraphics>(window.renderer());
  SdlGraphics& g = *backend;
  rs.SetBackend(std::move(backend));
  if (hooks.onStart) hooks.onStart(false);
  if (!opts.startScene.empty()) world.LoadScene(opts.startScene);
  SystemClock clock;
  double last = clock.Now();
  bool paused = false;
  long long frame = 0;
  int rc = 0;
  while (!g_quit && (opts.frames < 0 || frame < opts.frames)) {
    bool shotRequested = false;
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
      } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) window.ToggleFullscreen();
        if (k == SDLK_F12) shotRequested = true;
      }
      world.DispatchEvent(e);
    }
    if (g_quit) break;
    double frameStart = clock.Now();
    float dt = static_cast<float>(frameStart - last);
    last = frameStart;
    world.Step(dt);
    g.Compose();
    bool lastFrame = opts.frames >= 0 && frame == opts.frames - 1;
    if (!opts.screenshotPath.empty() && lastFrame && !SaveFrame(g, opts.screenshotPath)) rc = 1;
    if (shotRequested) SaveFrame(g, NextScreenshotPath(opts.screenshotDir));
    g.Present();
    if (hooks.onFrameEnd) hooks.onFrameEnd();
    ++frame;
    // Without vsync (the software renderer) hold the loop near 60 frames a second.
    if (!window.vsync()) {
      double spent = clock.Now() - frameStart;
      if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
  world.SendApplicationQuit();
  if (hooks.onStop) hooks.onStop();
  rs.SetBackend(nullptr);  // its textures die with the renderer
  return rc;
}

}  // namespace

int RunGame(World& world, const RunOptions& opts, const RunHooks& hooks) {
  g_quit = false;
  return opts.headless ? RunHeadless(world, opts, hooks) : RunWindowed(world, opts, hooks);
}

}  // namespace engine
