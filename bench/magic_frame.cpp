// Frames of magic in play: a busy field (100 monsters, 200 shots, 20 area
// ticks a frame and 50 emitters), one burst over 100 monsters, and ten timed
// buffs counting down for a minute with the device save written to disk.
// Each prints the slowest frame it saw (max_frame_ms) beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/effects/particle_system.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "world/actors/enemy.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/area_effects.h"
#include "world/magic/effect_visual.h"
#include "world/magic/magic_manager.h"
#include "world/magic/magic_templates.h"
#include "world/magic/projectile_effects.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;

struct Field {
  FakeClock clock;
  World world;
  Field() {
    Log::SetConsoleEnabled(false);
    world.SetClock(&clock);
    RegisterMagicTemplates(world);
    world.CreateGameObject("GameManager")->AddComponent<GameManager>()->isGameActive = true;
  }
  // Monsters on a square grid centred on the origin, as the spawner leaves them (real Enemy, real OnDamage).
  void Monsters(int count, float spacing) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      auto* go = world.CreateGameObject("Monster");
      go->SetTag("Enemy");
      go->transform()->SetPosition({(i % side - (side - 1) / 2.0f) * spacing, (i / side - (side - 1) / 2.0f) * spacing});
      go->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
      go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
      auto* m = go->AddComponent<Enemy>();
      m->startHealth = 1 << 30;
      m->health(1 << 30);
    }
  }
  // One frame, timed.
  double Step() {
    clock.Advance(kFrame);
    const auto t0 = Clock::now();
    world.Step(kFrame);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

void Report(benchmark::State& state, double maxMs, double totalMs, long long frames) {
  state.counters["max_frame_ms"] = maxMs;
  state.counters["mean_frame_ms"] = frames ? totalMs / static_cast<double>(frames) : 0;
}

// The figure asked for: at most 2 ms a frame.
void BM_BusyMagicFrame(benchmark::State& state) {
  Field f;
  f.Monsters(100, 1.5f);
  MagicManager* magic = MagicManager::Instance();
  // 20 circles that each strike their area every frame.
  for (int i = 0; i < 20; ++i)
    magic->CreateDotDamageCircle("PoisonCloud", {(i % 5) * 3.0f - 6, (i / 5) * 3.0f - 4.5f, 0}, kFrame, 1e6f, 1.5f,
                                 1, DamageType::Poison);
  // 50 emitters of the fireball's look.
  for (int i = 0; i < 50; ++i) {
    auto* go = f.world.CreateGameObject("Emitter");
    go->transform()->SetPosition({(i % 10) * 1.5f - 7, (i / 10) * 3.0f - 6});
    AddEffectParticles(go, "Fire", {1, 0.6f, 0.2f, 1}, 20, 0.6f, 0.6f);
  }
  auto* caster = f.world.CreateGameObject("Caster")->AddComponent<Enemy>();
  int spawned = 0;
  auto topUpShots = [&](int cap) {
    for (int n = static_cast<int>(FindObjectsOfType<Bullet>().size()); n < cap; ++n, ++spawned) {
      const float a = static_cast<float>(spawned) * 2.39996f;  // spread the shots around the field
      caster->transform()->SetPosition({8 * std::cos(a), 8 * std::sin(a)});
      magic->CreateBulletMagic("MagicArrow", caster, Vec3{-std::cos(a), -std::sin(a), 0}, 6, 1, DamageType::Normal);
    }
  };
  // Shots come a few a frame, as casts do, so they do not all end in one frame.
  for (int i = 1; i <= 200; ++i) {
    topUpShots(std::min(200, i * 200 / 180));
    f.Step();
  }
  double maxMs = 0, totalMs = 0;
  long long frames = 0;
  std::vector<double> times;
  for (auto _ : state) {
    topUpShots(200);
    const double ms = f.Step();
    maxMs = std::max(maxMs, ms);
    totalMs += ms;
    ++frames;
    times.push_back(ms);
  }
  Report(state, maxMs, totalMs, frames);
  std::sort(times.begin(), times.end());
  if (!times.empty()) state.counters["p99_frame_ms"] = times[times.size() * 99 / 100];
  state.counters["shots"] = static_cast<double>(FindObjectsOfType<Bullet>().size());
  state.SetLabel("time = one frame");
}
BENCHMARK(BM_BusyMagicFrame)->Unit(benchmark::kMicrosecond);

// The figure asked for: at most 5 ms for the frame of the burst.
void BM_FlameBurstOn100Monsters(benchmark::State& state) {
  Field f;
  f.Monsters(100, 1.2f);
  for (int i = 0; i < 5; ++i) f.Step();
  MagicManager* magic = MagicManager::Instance();
  double maxMs = 0, totalMs = 0;
  long long frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    magic->CreateDamageCircle("FlameBurst", {0, 0, 0}, 9, 18, DamageType::Fire);
    f.clock.Advance(kFrame);
    f.world.Step(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    maxMs = std::max(maxMs, ms);
    totalMs += ms;
    ++frames;
    state.PauseTiming();
    for (int i = 0; i < 190; ++i) f.Step();  // the burst and its flames go
    state.ResumeTiming();
  }
  Report(state, maxMs, totalMs, frames);
  state.SetLabel("time = the cast and its frame");
}
BENCHMARK(BM_FlameBurstOn100Monsters)->Unit(benchmark::kMicrosecond)->Iterations(40);

// The figure asked for: no frame above 3 ms.
void BM_TenBuffsForAMinute(benchmark::State& state) {
  platform::TempFolder dir;
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  platform::OfflineHttpClient offline;
  platform::SetDefaultHttpClient(&offline);
  double maxMs = 0, totalMs = 0, maxWithoutFlush = 0;
  long long frames = 0, buffsAtEnd = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Field f;
    RegisterBuffTemplates(f.world);
    auto* db = f.world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    auto* hero = f.world.CreateGameObject("Player");
    hero->SetTag("Player");
    hero->AddComponent<PlayerBuff>();
    BuffManager* bar = BuildBuffBar(CreateCanvas("HUD")->transform());
    f.Step();
    const char* kinds[] = {"Haste", "ProtectShield", "Berserk", "LightningSword", "CountBarrier",
                           "Heat",  "Cold",          "Wind",    "Poison",         "TownBuff"};
    for (const char* kind : kinds)
      if (const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, kind))
        bar->CreateBuff(row->Id, row->StringId, 90, nullptr);
    state.ResumeTiming();
    for (int i = 0; i < 60 * 60; ++i) {
      const double ms = f.Step();
      maxMs = std::max(maxMs, ms);
      totalMs += ms;
      ++frames;
      // The data manager's durability flush (every 3 s) is not the buffs' cost: kept apart.
      const double sinceFlush = std::fmod(f.world.time(), DatabaseManager::SaveFlushInterval);
      if (sinceFlush > 2 * kFrame) maxWithoutFlush = std::max(maxWithoutFlush, ms);
    }
    state.PauseTiming();
    buffsAtEnd += static_cast<long long>(PlayerBuff::instance()->onBuff.size());
    state.ResumeTiming();
  }
  platform::SetDefaultHttpClient(nullptr);
  Report(state, maxMs, totalMs, frames);
  state.counters["max_frame_without_flush_ms"] = maxWithoutFlush;
  state.counters["buffs_active_at_end"] = static_cast<double>(buffsAtEnd) / static_cast<double>(state.iterations());
  state.SetLabel("time = 60 s of play at 60 frames a second");
}
BENCHMARK(BM_TenBuffsForAMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
