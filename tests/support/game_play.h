#pragma once
#include <functional>
#include <string>

#include "support/play_session.h"

namespace engine {
class GameObject;
}

namespace testing_support {

// A play session with its own fresh data folder and stand-ins, and asserting
// forms of its steps: the start screen's button, then taps on what a player sees.
struct GamePlay {
  LocalServices local{nlohmann::json::object(), 0.1};
  PlaySession play{local};
  TestWorld& tw = play.tw;
  ui_test::Pointer& ptr = play.pointer;

  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) { play.StepUntil(done, maxSeconds); }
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
