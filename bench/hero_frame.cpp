// The hero on a busy map: a frame with the hero hunting among 60 monsters and
// 5,000 other objects (figures: mean and worst frame over 600 frames, the worst
// also in processor time), and one stat rebuild over a bag of 80 entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/actors/player_templates.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

using namespace engine;

// This thread's processor time: on a shared machine a frame's wall time also
// holds the time it waited for a core.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A world with the data manager over the sample tables and play running.
struct HeroWorld {
  platform::TempFolder dir;
  FakeClock clock;
  World world;
  DatabaseManager* db = nullptr;
  Player* hero = nullptr;

  HeroWorld() {
    Log::SetConsoleEnabled(false);
    world.SetClock(&clock);
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    Step();
    db->userData = UserData(0, 0, 12, 0, "");
    RegisterPlayerTemplates(world);
    world.CreateGameObject("MainScene")->AddComponent<MainScene>()->SetEnabled(false);
    gm->isGameActive = true;
  }
  void Step() {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  void SpawnHero() {
    GameObject* go = Instantiate(MainScene::kPlayerTemplate, Vec3{0, 0, 0});
    hero = go->GetComponent<Player>();
    hero->Setup();
  }
};

void BM_HeroAmong60MonstersAnd5000Objects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HeroWorld w;
    // Tiles and props, as a background holds them.
    SpritePtr tile = Sprites::Find("Sprites/Tiles/Field", "Ground_0");
    for (int i = 0; i < 5000; ++i) {
      GameObject* go = w.world.CreateGameObject("Scenery");
      go->transform()->SetPosition({static_cast<float>(i % 100) - 50, static_cast<float>(i / 100) - 25});
      go->AddComponent<SpriteRenderer>()->sprite = tile;
    }
    std::vector<Enemy*> monsters;
    for (int i = 0; i < 60; ++i) {
      GameObject* go = w.world.CreateGameObject("Monster");
      go->SetTag("Enemy");
      go->transform()->SetPosition({static_cast<float>(i % 10) * 3 - 15, static_cast<float>(i / 10) * 3 - 9});
      auto* e = go->AddComponent<Enemy>();
      e->startHealth = 1000000;
      e->health(e->startHealth);
      monsters.push_back(e);
    }
    w.SpawnHero();
    w.Step();
    std::vector<double> frames, cpuFrames;
    frames.reserve(600);
    cpuFrames.reserve(600);
    state.ResumeTiming();
    for (int i = 0; i < 600; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMs();
      w.Step();
      cpuFrames.push_back(ThreadCpuMs() - c0);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.PauseTiming();
    double sum = 0;
    for (double f : frames) sum += f;
    state.counters["mean_frame_ms"] = sum / static_cast<double>(frames.size());
    state.counters["worst_frame_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["worst_frame_cpu_ms"] = *std::max_element(cpuFrames.begin(), cpuFrames.end());
    double dealt = 0;
    for (Enemy* e : monsters) dealt += e->startHealth - e->health();
    state.counters["damage_dealt"] = dealt;  // the hero hunted, it did not idle
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeroAmong60MonstersAnd5000Objects)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ResetMyStatWith80BagEntries(benchmark::State& state) {
  HeroWorld w;
  // Eleven worn pieces with rune words, the rest of the bag unworn.
  const auto& items = w.db->Items.Entities;
  const auto& runes = w.db->RuneWords.Entities;
  for (int i = 0; i < 80; ++i) {
    const ItemEntity& item = items[static_cast<size_t>(i) % items.size()];
    const int rune = runes.empty() ? -1 : runes[static_cast<size_t>(i) % runes.size()].Id;
    w.db->userData.inventoryData.push_back({item.Id, 1, i % 8, i < 11 ? i : -1, 0, i < 11 ? rune : -1, i % 3});
  }
  w.SpawnHero();
  for (auto _ : state) w.hero->ResetMyStat();
  benchmark::DoNotOptimize(w.hero->strength);
}
BENCHMARK(BM_ResetMyStatWith80BagEntries)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
