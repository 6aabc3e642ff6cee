// The real game on its busiest sample map (the volcano's crater: fifteen
// monsters and its boss), started through the start-up as the binary starts
// it, then 600 headless frames of 1/60 s while the hero hunts there. Prints
// the mean and the worst frame and the saves written during the 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/dev_scenes.h"
#include "app/game.h"
#include "data/database_manager.h"
#include "engine/audio/audio.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/faulty_files.h"
#include "platform/temp_folder.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 600;
constexpr const char* kBusiestMap = "VolcanoCrater";

int SavesIn(platform::FaultyFiles& files) { return files.TakeVersionsWritten({"UserData.txt", "LocalData.txt"}); }

void BM_RealGameBusiestMap600Frames(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  platform::TempFolder dir;
  auto files = std::make_shared<platform::FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  std::string error;
  if (InitPlatform(dir.str(), &error).empty()) {
    state.SkipWithError(("no data folder: " + error).c_str());
    return;
  }
  engine::FakeClock clock;
  engine::World world;
  world.SetClock(&clock);
  world.MakeCurrent();
  RegisterGame(world);
  engine::InitInput(world, true);
  engine::InitAudio(true);
  world.RegisterScene("Boot", [] { BuildDevBoot(kBusiestMap); });
  auto step = [&] {
    clock.Advance(kFrame);
    world.Step(kFrame);
  };
  auto built = [&](int map) {
    MainScene* scene = MainScene::instance();
    GameManager* gm = GameManager::instance();
    return scene && scene->buildMapId() == map && scene->playerObject && gm && gm->isGameActive &&
           !world.sceneLoadPending();
  };
  world.LoadScene("Boot");
  int volcano = -1;
  for (int i = 0; i < 3000 && (volcano < 0 || !built(volcano)); ++i) {
    step();
    if (DatabaseManager* db = DatabaseManager::instance(); db && volcano < 0)
      if (const MapEntity* row = FindByStringId(db->Maps.Entities, kBusiestMap)) volcano = row->Id;
  }
  if (volcano < 0 || !built(volcano)) {
    state.SkipWithError("the game did not reach the busiest map");
    return;
  }
  // A hero of the map's level, so that the run is a fight and not a death:
  // the stats follow the level at the next build of the map.
  DatabaseManager* db = DatabaseManager::instance();
  db->userData.Level = std::max(db->userData.Level, FindById(db->Maps.Entities, volcano)->Level + 2);
  if (!db->CommitUserData(SaveMode::Now)) {
    state.SkipWithError("the level was not saved");
    return;
  }
  MainScene::instance()->ChangeCurrentMap(volcano, true);
  for (int i = 0; i < 600 && !built(volcano); ++i) step();
  for (int i = 0; i < 3; ++i) step();  // the first frames after the build make the monsters
  SavesIn(*files);

  double total = 0, worst = 0;
  int saves = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      total += ms;
      worst = std::max(worst, ms);
    }
    saves += SavesIn(*files);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["mean_ms"] = total / (runs * kFrames);
  state.counters["worst_ms"] = worst;
  state.counters["saves"] = saves / runs;
  state.SetLabel("600 frames on " + std::string(kBusiestMap));
  world.SendApplicationQuit();
  engine::ShutdownAudio();
  world.SetClock(nullptr);
}
BENCHMARK(BM_RealGameBusiestMap600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
