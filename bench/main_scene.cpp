// The main scene's costs: bursts of effects and floating texts, the HUD with a
// full acquisition log, and a map change until play resumes. Headless, with
// the shipped content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/game.h"
#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "ui/hud/hud.h"
#include "ui/hud/ui_manager.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/vfx/damage_text.h"
#include "world/vfx/vfx_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A world with the game registered, the data manager started over a fresh
// folder and the game manager beside it, as the start screen leaves them.
struct Game {
  platform::TempFolder dir;
  engine::FakeClock clock;
  engine::World world;
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;

  Game() {
    engine::Log::SetConsoleEnabled(false);
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    world.SetClock(&clock);
    world.MakeCurrent();
    RegisterGame(world);
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    Step();
    db->userData = UserData(100, 10, 1, 0, "");
    db->localDataLoaded = true;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(kFrame);
      world.Step(kFrame);
    }
  }
  void EnterMain() {
    world.LoadScene("Main");
    Step(3);
  }
};

// One frame in which 100 damage texts and 100 hit sparks are made.
void BM_FrameMaking100TextsAnd100Sparks(benchmark::State& state) {
  Game g;
  g.EnterMain();
  VFXManager* vfx = VFXManager::Instance();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      engine::Vec3 at{10.f + i % 20, 10.f + i / 20, 0};
      vfx->ShowEnemyDamageText(i, at);
      vfx->ShowSwordHitEffect(at, {1, 0, 0});
    }
    g.Step();
    state.PauseTiming();
    g.Step(200);  // everything made above has gone
    state.ResumeTiming();
  }
  state.SetLabel("one frame, 200 effects made in it");
}
BENCHMARK(BM_FrameMaking100TextsAnd100Sparks)->Unit(benchmark::kMillisecond)->Iterations(30);

// A frame with 300 floating texts alive (and nothing else on the map).
void BM_FrameWith300LiveTexts(benchmark::State& state) {
  Game g;
  g.world.RegisterScene(
      "Texts", [] { engine::World::Current().CreateGameObject("Main Camera")->AddComponent<engine::Camera>(); });
  g.world.LoadScene("Texts");
  g.Step();
  VFXManager* vfx = VFXManager::Instance();
  for (int i = 0; i < 300; ++i) vfx->ShowPlayerDamageText(i, {i % 30 * 0.5f, i / 30 * 0.5f, 0});
  for (auto* t : engine::FindObjectsOfType<DamageText>()) t->destroyTime = 1e9f;  // kept alive for the measure
  g.Step(2);
  for (auto _ : state) g.Step();
  state.counters["texts"] = static_cast<double>(engine::FindObjectsOfType<DamageText>().size());
}
BENCHMARK(BM_FrameWith300LiveTexts)->Unit(benchmark::kMicrosecond);

// A frame of the HUD alone with 100 lines in its log.
void BM_FrameOfTheHudWithAFullLog(benchmark::State& state) {
  Game g;
  g.world.RegisterScene("Hud", [] {
    engine::World::Current().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    BuildHud(engine::CreateCanvas("Canvas")->transform());
  });
  g.world.LoadScene("Hud");
  g.Step();
  UIManager* ui = UIManager::instance();
  auto refill = [&] {
    for (int i = 0; i < UIManager::kMaxLogLines; ++i) ui->CreateGoldLog(i);
    g.Step(2);
  };
  refill();
  double lastFill = g.world.time();
  for (auto _ : state) {
    if (g.world.time() - lastFill > 4) {  // lines last 5 s
      state.PauseTiming();
      refill();
      lastFill = g.world.time();
      state.ResumeTiming();
    }
    g.Step();
  }
  int lines = 0;
  for (auto* t : ui->logContents->transform()->children()) lines += engine::IsAlive(t->gameObject());
  state.counters["lines"] = lines;
}
BENCHMARK(BM_FrameOfTheHudWithAFullLog)->Unit(benchmark::kMicrosecond);

// From a gate's travel until play runs again on the next map: the wall time of
// the whole change, and the frames after the scene load.
void BM_MapChangeUntilPlayResumes(benchmark::State& state) {
  Game g;
  g.EnterMain();
  const int town = FindByStringId(g.db->Maps.Entities, "Town")->Id;
  const int meadow = FindByStringId(g.db->Maps.Entities, "Meadow1")->Id;
  bool toMeadow = true;
  double frames = 0, worstFrames = 0;
  for (auto _ : state) {
    MainScene::instance()->ChangeCurrentMap(toMeadow ? meadow : town, true);
    int n = 0;
    do {
      g.Step();
      ++n;
    } while (!(g.gm->isGameActive && MainScene::instance() && MainScene::instance()->buildMapId() >= 0 &&
               !g.world.sceneLoadPending()) &&
             n < 100);
    // The first frame ends with the scene load; the build runs in the frames after it.
    frames += n - 1;
    worstFrames = std::max<double>(worstFrames, n - 1);
    toMeadow = !toMeadow;
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["worst_frames"] = worstFrames;
}
BENCHMARK(BM_MapChangeUntilPlayResumes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
