#pragma once
// The busy field the benchmarks share: the started game on Meadow1.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "app/game.h"
#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace bench_support {

using namespace engine;

// This thread's processor time: unlike the wall time, it leaves out the waits
// for a processor or disk that other programs on the machine hold.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A started game on Meadow1, built by the real main scene (background, HUD,
// hero), with no monsters of its own: each benchmark adds its monsters around
// the hero, who never dies here.
struct FieldWorld {
  platform::TempFolder dir;
  FakeClock clock;
  World world;
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;
  MainScene* scene = nullptr;
  Player* hero = nullptr;
  int meadow = 0;

  FieldWorld() {
    Log::SetConsoleEnabled(false);
    world.SetClock(&clock);
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    RegisterGame(world);
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    Step();
    db->userData = UserData(0, 0, 5, 0, "");
    db->localDataLoaded = true;
    for (MapEntity& m : db->Maps.Entities)
      if (m.StringId == "Meadow1") {
        meadow = m.Id;
        m.MonsterNumber = 0;
        m.Boss = "";
      }
    db->currentMap(meadow);
    world.LoadScene("Main");
    for (int i = 0; i < 10 && !(gm->isGameActive && MainScene::instance()); ++i) Step();
    scene = MainScene::instance();
    hero = scene ? scene->player.get() : nullptr;
    if (!hero) {
      Log::Error("The main scene was not built: no hero");
      std::abort();
    }
    hero->startHealth = 1 << 30;
    hero->health(hero->startHealth);
    hero->carableWeight = 1 << 20;
  }

  void Step() {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }

  // n field monsters of the map's pool on a ring around the hero, inside
  // their tracking range, so that all of them chase and fight it; or, with
  // `scattered`, where the spawner puts them: anywhere on the map.
  std::vector<Enemy*> Monsters(int n, int health, bool scattered = false) {
    Spawner* spawner = Spawner::Instance();
    spawner->monsterPools = {"GreenSlime", "HornedRabbit", "GreenSlime"};
    const Vec3 at = hero->transform()->position();
    std::vector<Enemy*> made;
    for (int i = 0; i < n; ++i) {
      Enemy* e = spawner->CreateEnemy(false, false);
      e->startHealth = health;
      e->health(health);
      made.push_back(e);
      if (scattered) continue;
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      const float r = 1.5f + static_cast<float>(i % 3) * 0.5f;
      e->transform()->SetPosition(at + Vec3{std::cos(a) * r, std::sin(a) * r, 0});
    }
    return made;
  }

  // Four seconds of play before measuring: the monsters take their targets,
  // and the first 3 s flush makes the build's own save writes durable (one
  // frame of disk syncs that belongs to the map change, not to the monsters).
  void Settle() {
    for (int i = 0; i < 240; ++i) Step();
  }

  struct Frames {
    double mean = 0, worst = 0;        // wall time
    double cpuMean = 0, cpuWorst = 0;  // processor time
  };
  Frames Measure(int frames, const std::function<void()>& before = {}) {
    std::vector<double> ms, cpu;
    ms.reserve(static_cast<size_t>(frames));
    cpu.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      if (before) before();
      const double c0 = ThreadCpuMs();
      auto t0 = std::chrono::steady_clock::now();
      Step();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      cpu.push_back(ThreadCpuMs() - c0);
    }
    Frames f;
    for (size_t i = 0; i < ms.size(); ++i) {
      f.mean += ms[i];
      f.cpuMean += cpu[i];
    }
    f.mean /= static_cast<double>(ms.size());
    f.cpuMean /= static_cast<double>(cpu.size());
    f.worst = *std::max_element(ms.begin(), ms.end());
    f.cpuWorst = *std::max_element(cpu.begin(), cpu.end());
    return f;
  }
};

}  // namespace bench_support
