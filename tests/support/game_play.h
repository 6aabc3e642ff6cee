#pragma once
#include <functional>
#include <string>

#include "engine/ui_pointer.h"
#include "support/harness.h"
#include "support/local_services.h"

namespace engine {
class GameObject;
}

namespace testing_support {

// The shipped game as the binary starts it (every scene and template
// registered, the local sign-in and configuration stand-ins), played by input
// only: the start screen's button, then taps on what a player sees.
struct GamePlay {
  LocalServices local{nlohmann::json::object(), 0.1};
  TestWorld tw;
  ui_test::Pointer ptr{tw};

  GamePlay();
  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30);
  // From the start screen into scene "Main" until its map, hero and quick-slot
  // bar are built; then a new game's welcome is confirmed. A fatal failure
  // when the game does not get there: call it in ASSERT_NO_FATAL_FAILURE.
  void EnterGame();
  // A tap in the middle of a shown object, then two frames for it to land.
  void Tap(engine::GameObject* object, const std::string& what);
  void Tap(const std::string& name);
  // The first object named `name` below `root`, depth first; null when none.
  static engine::GameObject* Below(engine::GameObject* root, const std::string& name);
  static std::string TextOf(engine::GameObject* label);
};

}  // namespace testing_support
