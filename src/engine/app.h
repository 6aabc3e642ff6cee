#pragma once
#include <functional>
#include <string>

#include "engine/clock.h"
#include "engine/world.h"

namespace engine {

struct RunOptions {
  bool headless = false;
  long long frames = -1;            // < 0: until the window closes
  float headlessDelta = 1.0f / 60;  // fixed frame time without a window
  std::string title = "Game";
  int windowWidth = 1280;  // twice the logical screen
  int windowHeight = 720;
  std::string startScene;
  // Saves the last frame (frame N of frames) as a PNG there and ends; headless
  // runs draw it with the software renderer at the window size.
  std::string screenshotPath;
  std::string screenshotDir;  // where F12 saves screenshots
};

// Hooks the presentation layers fill in: called once the window exists (or
// not, headless) and once per frame after the world step.
struct RunHooks {
  std::function<void(bool headless)> onStart;
  std::function<void()> onFrameEnd;
  std::function<void()> onStop;
};

// Runs the game loop: SDL window and real clock, or headless with fixed steps
// and a fake real clock advanced by the same step. Returns the process exit code.
int RunGame(World& world, const RunOptions& opts, const RunHooks& hooks = {});

// Set by the loop or by a component (e.g. a quit button) to end the run.
void RequestQuit();
bool QuitRequested();

}  // namespace engine
