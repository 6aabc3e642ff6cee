#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/http.h"

namespace testing_support {

// A headless world for one test: fixed frame steps, a fake real clock that
// advances with them, a scripted random source, and captured log lines.
class TestWorld {
 public:
  explicit TestWorld(float frameDelta = 1.0f / 60);
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::FakeClock& clock() { return clock_; }
  engine::ScriptedRandom& random() { return *random_; }

  // One frame of frameDelta (game and real time both advance).
  void Step(int frames = 1);
  // Frames of frameDelta until at least `seconds` of game time have passed.
  void StepSeconds(double seconds);
  // One frame with a chosen delta (the real clock advances by the same).
  void StepDelta(float dt);
  // Moves only the real clock.
  void AdvanceReal(double seconds) { clock_.Advance(seconds); }
  void LoadScene(const std::string& name);

  struct LogLine {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<LogLine>& logs() const { return logs_; }
  bool Logged(const std::string& text) const;
  bool LoggedContaining(const std::string& part) const;
  void ClearLogs() { logs_.clear(); }

 private:
  engine::FakeClock clock_;
  std::unique_ptr<engine::World> world_;
  engine::ScriptedRandom* random_;
  float frameDelta_;
  std::vector<LogLine> logs_;
  int listener_ = 0;
  platform::OfflineHttpClient offline_;  // no test reaches the network unless it asks to
};

}  // namespace testing_support
