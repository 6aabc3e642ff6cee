// Ninety monsters spawned together look up their target by tag in one frame,
// in a scene of 5,700 objects.
#include <benchmark/benchmark.h>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using namespace engine;

// 90 monsters with four parts each, the hero and the companion tagged "Player",
// and the rest of a map: tiles and props under a few parents, UI rows nested
// three deep. 5,700 objects in all.
void Scene(World& world) {
  for (int m = 0; m < 90; ++m) {
    auto* monster = world.CreateGameObject("Monster");
    monster->SetTag("Enemy");
    for (const char* part : {"Body", "Weapon", "HealthBar", "Shadow"}) world.CreateGameObject(part, monster->transform());
  }
  for (const char* name : {"Hero", "Companion"}) world.CreateGameObject(name)->SetTag("Player");
  Transform* map = world.CreateGameObject("Map")->transform();
  Transform* ui = world.CreateGameObject("Canvas")->transform();
  while (world.objects().size() < 5700) {
    world.CreateGameObject("Tile", map);
    if (world.objects().size() % 3 == 0) {
      Transform* row = world.CreateGameObject("Row", ui)->transform();
      world.CreateGameObject("Label", world.CreateGameObject("Cell", row)->transform());
    }
  }
}

void Lookups(benchmark::State& state, const char* tag) {
  Log::SetConsoleEnabled(false);
  FakeClock clock;
  World world;
  world.SetClock(&clock);
  Scene(world);
  world.Step(1.0f / 60);
  size_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < 90; ++i) {
      auto all = GameObject::FindGameObjectsWithTag(tag);
      found = all.size();
      benchmark::DoNotOptimize(all.data());
    }
  }
  state.counters["objects"] = static_cast<double>(world.objects().size());
  state.counters["found"] = static_cast<double>(found);
  state.SetLabel("90 lookups");
}

// What the monsters do: each looks for the nearest "Player".
void BM_90PlayerLookupsIn5700Objects(benchmark::State& state) { Lookups(state, "Player"); }
// What the hero and companion do, for comparison: 90 monsters come back each time.
void BM_90EnemyLookupsIn5700Objects(benchmark::State& state) { Lookups(state, "Enemy"); }
BENCHMARK(BM_90PlayerLookupsIn5700Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_90EnemyLookupsIn5700Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
