/*
 * Times the engine's per-frame overhead: 10,000 objects each run one tiny update, so most of the
 * work measured is stepping the world rather than game logic.
 */
#include <benchmark/benchmark.h>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override {
    auto* t = transform();
    auto p = t->localPosition();
    // A real position change every frame, so the transform write is part of the cost.
    p.x += 0.001f;
    t->SetLocalPosition(p);
  }
};

// One frame of 10,000 objects, each with one updating component.
void BM_FrameLoop10k(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::FakeClock clock;
  engine::World world;
  world.SetClock(&clock);
  for (int i = 0; i < 10000; ++i) world.CreateGameObject("o")->AddComponent<Spinner>();
  world.Step(1.0f / 60);
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  state.SetLabel("ns per frame");
}
BENCHMARK(BM_FrameLoop10k)->Unit(benchmark::kMicrosecond);

}  // namespace
