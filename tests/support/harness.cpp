/*
 * Builds a world that tests step by hand, with process-wide hooks for logging, main-thread work
 * and HTTP set up in the constructor and undone in the destructor. The stepping methods end in
 * StepDelta, which moves the fake clock and the world by the same amount.
 */
#include "support/harness.h"

#include "engine/main_thread.h"

namespace testing_support {

TestWorld::TestWorld(float frameDelta) : frameDelta_(frameDelta) {
  engine::Log::SetConsoleEnabled(false);
  listener_ = engine::Log::AddListener(
      [this](engine::LogLevel l, const std::string& t) { logs_.push_back({l, t}); });
  engine::MainThread::Clear();
  platform::SetDefaultHttpClient(&offline_);
  world_ = std::make_unique<engine::World>();
  world_->SetClock(&clock_);
  auto r = std::make_unique<engine::ScriptedRandom>(7);
  // The world owns the source; this pointer is valid while the world lives.
  random_ = r.get();
  world_->SetRandom(std::move(r));
}

TestWorld::~TestWorld() {
  // The world goes first, while the offline client and the log listener still exist for its
  // teardown.
  world_.reset();
  platform::SetDefaultHttpClient(nullptr);
  engine::MainThread::Clear();
  engine::Log::RemoveListener(listener_);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) StepDelta(frameDelta_);
}

void TestWorld::StepDelta(float dt) {
  clock_.Advance(dt);
  world_->Step(dt);
}

void TestWorld::StepSeconds(double seconds) {
  double end = world_->time() + seconds;
  while (world_->time() + 1e-9 < end) Step();
}

void TestWorld::LoadScene(const std::string& name) {
  world_->LoadScene(name);
  Step();
}

bool TestWorld::Logged(const std::string& text) const {
  for (auto& l : logs_)
    if (l.text == text) return true;
  return false;
}

bool TestWorld::LoggedContaining(const std::string& part) const {
  for (auto& l : logs_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
