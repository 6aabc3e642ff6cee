// Monsters on a field map, headless with the null drawing backend:
//  - a busy map: the hero with 50 monsters chasing and fighting it, mean
//    frame over 600 frames; and 50 against 200 monsters spread over the map
//    (with the empty map's frame as the base both share);
//  - 90 monsters made in one frame (so they re-evaluate their targets in the
//    same frames) beside a 5,000-object UI tree: mean and worst frame;
//  - the frame in which 10 monsters die at once, paying gold, drops,
//    experience and quest and mission counts over a save of 500 bag entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "field_world.h"
#include "app/game.h"
#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "progression/quest_manager.h"
#include "ui/widgets/placement.h"
#include "world/actors/enemy.h"
#include "world/actors/enemy_templates.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace {

using namespace engine;
using bench_support::FieldWorld;
using bench_support::ThreadCpuMs;

// The figures of a run, with the swings that landed on the hero: proof the
// monsters fought rather than stood.
void Report(benchmark::State& state, const FieldWorld::Frames& f, const Player* hero) {
  state.counters["mean_frame_ms"] = f.mean;
  state.counters["worst_frame_ms"] = f.worst;
  state.counters["mean_frame_cpu_ms"] = f.cpuMean;
  state.counters["worst_frame_cpu_ms"] = f.cpuWorst;
  state.counters["damage_to_hero"] = static_cast<double>(hero->startHealth - hero->health());
}

// The figures of one run of 600 frames with n monsters, after Settle.
void RunField(benchmark::State& state, int n, bool scattered) {
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    w.Monsters(n, 1 << 20, scattered);
    w.Settle();
    state.ResumeTiming();
    FieldWorld::Frames f = w.Measure(600);
    state.PauseTiming();
    Report(state, f, w.hero);
    state.ResumeTiming();
  }
}

// 50 monsters around the hero, all chasing and fighting it.
void BM_BusyFieldMap(benchmark::State& state) { RunField(state, 50, false); }
BENCHMARK(BM_BusyFieldMap)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// 50 and 200 monsters where the spawner puts them, over the whole map: the
// ones near the hero fight it, the rest wander until it comes near. None: the
// map, the hero and the HUD alone.
void BM_FieldMapOfMonsters(benchmark::State& state) { RunField(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_FieldMapOfMonsters)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// A screen canvas of 5,000 objects: 50 panels of 33 rows, each row an image and
// two labels, as long lists of a panel hold them.
void BigUiTree() {
  Canvas* canvas = CreateCanvas("Canvas");
  int made = 1;
  for (int p = 0; made < 5000; ++p) {
    GameObject* panel = CreateUIObject("Panel", canvas->transform());
    RectOf(panel)->Place({0, 1}, {static_cast<float>(p % 10) * 60, -static_cast<float>(p / 10) * 90}, {60, 90});
    ++made;
    for (int r = 0; r < 33 && made < 5000; ++r) {
      GameObject* row = CreateUIObject("Row", panel->transform());
      RectOf(row)->Place({0, 1}, {0, -static_cast<float>(r) * 3}, {60, 3});
      row->AddComponent<Image>()->raycastTarget = false;
      ++made;
      for (int l = 0; l < 2 && made < 5000; ++l, ++made) {
        GameObject* label = CreateUIObject("Label", row->transform());
        RectOf(label)->Place({static_cast<float>(l) * 0.5f, 0.5f}, {}, {30, 3});
        label->AddComponent<Text>()->text = l ? "x1" : "Herb";
      }
    }
  }
}

void BM_NinetyMonstersBesideABigUiTree(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    BigUiTree();
    w.Monsters(90, 1 << 20);  // made in one frame: their evaluations fall in the same frames
    w.Settle();
    state.ResumeTiming();
    FieldWorld::Frames f = w.Measure(600);
    state.PauseTiming();
    Report(state, f, w.hero);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NinetyMonstersBesideABigUiTree)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The same UI tree without monsters: the part of the frame above that is the UI's.
void BM_BigUiTreeAlone(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    BigUiTree();
    w.Settle();
    state.ResumeTiming();
    FieldWorld::Frames f = w.Measure(600);
    state.PauseTiming();
    Report(state, f, w.hero);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BigUiTreeAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Kills every monster it holds within one frame's Update.
class Killer : public Component {
 public:
  std::vector<Ref<Enemy>> victims;
  void Update() override {
    for (auto& v : victims)
      if (Enemy* e = v.get()) e->OnDamage(1 << 30, e->transform()->position(), {1, 0, 0});
    victims.clear();
  }
};

void BM_TenKillsInOneFrame(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    // Level 10 monsters (lower ones pay no gold), a bag of 500 entries, and a
    // kill quest and a mission for the slimes, all counting.
    for (MapEntity& m : w.db->Maps.Entities)
      if (m.Id == w.meadow) m.Level = 10;
    const auto& items = w.db->Items.Entities;
    for (int i = 0; i < 500; ++i) w.db->userData.inventoryData.push_back({items[i % items.size()].Id, 1, 0, -1, 0, -1, 0});
    for (GameConstantEntity& c : w.db->GameConstants.Entities)
      if (c.Name == "InventoryMaxCount") c.Value = 100000;  // room for every drop
    const QuestEntity* hunt = FindFirst(w.db->Quests.Entities, [&](const QuestEntity& q) {
      return q.MissionType == "MonsterKill" &&
             FindFirst(w.db->QuestKills.Entities, [&](const QuestKillEntity& k) { return k.Quest == q.StringId; });
    });
    if (hunt) {
      w.db->userData.questData.push_back({hunt->Id, 1, 0});
      w.db->Quests.Entities[static_cast<size_t>(hunt - w.db->Quests.Entities.data())].MissionValue = 1000;
      QuestManager::Instance()->inProgressQuest = {hunt->Id};
    }
    std::vector<Enemy*> monsters = w.Monsters(10, 1);
    MissionData mission;
    mission.State = static_cast<int>(MissionState::Ongoing);
    mission.MonsterId = monsters[0]->monsterId;
    mission.Goal = 1000;
    w.db->userData.missionData = {mission};
    for (Enemy* e : monsters) e->monsterId = monsters[0]->monsterId;  // all count for both
    auto* killer = w.world.CreateGameObject("Killer")->AddComponent<Killer>();
    w.Step();
    for (Enemy* e : monsters) killer->victims.push_back(e);
    // Every roll succeeds: gold from each, fifteen drops each.
    auto draws = std::make_unique<ScriptedRandom>();
    for (int i = 0; i < 400; ++i) draws->PushInt(0);
    w.world.SetRandom(std::move(draws));
    const int goldBefore = w.db->userData.Gold;
    state.ResumeTiming();
    const double cpu0 = ThreadCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    w.Step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double cpuMs = ThreadCpuMs() - cpu0;
    state.PauseTiming();
    worst = std::max(worst, ms);
    state.counters["kill_frame_ms"] = ms;
    // The frame's own processor time: the wall time above also waits for a disk others share.
    state.counters["kill_frame_cpu_ms"] = cpuMs;
    state.counters["gold_paid"] = w.db->userData.Gold - goldBefore;
    state.counters["mission_value"] = w.db->userData.missionData[0].Value;
    state.counters["quest_value"] = hunt ? w.db->userData.questData.back().Value : -1;
    // What one write of this save costs: the kill frame holds one per gold drop, experience gain and count.
    auto s0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 30; ++k) w.db->SaveUserData();
    state.counters["one_save_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count() / 30;
    state.counters["bag_entries"] = static_cast<double>(w.db->userData.inventoryData.size());
    state.ResumeTiming();
  }
  state.counters["worst_kill_frame_ms"] = worst;
}
BENCHMARK(BM_TenKillsInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

}  // namespace
