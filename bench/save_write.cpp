// Saving during play: a signed main-save write of 500 inventory entries
// (serialise, sign, atomic replace through .tmp with .bak kept), and a frame
// that writes the main save 40 times and the device save 10 times the way game
// steps do (each main-save write also stores the trusted-time mark in the
// settings). Both run on the main thread; the disk flush is left to the
// flush points, as in the game.
#include <benchmark/benchmark.h>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "data/save_records.h"
#include "data/secure_save.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"

namespace {

UserData BigSave() {
  UserData user(123456, 789, 42, 31337, "5250082658427387904");
  for (int i = 0; i < 500; ++i) user.inventoryData.push_back({i % 60 + 1, i % 99 + 1, i % 10, i < 11 ? i : -1, 0, -1, 0});
  for (int i = 0; i < 60; ++i) user.warehouseData.push_back({i + 1, 5, 0, -1, 0, -1, 0});
  for (int i = 0; i < 30; ++i) user.questData.push_back({i + 1, 2, 0});
  for (int i = 0; i < 20; ++i) user.mapData.push_back({i + 1});
  user.inventoryExtendData = {{0, 2}, {1, 1}};
  return user;
}

void BM_SignedMainSaveWrite(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  platform::TempFolder dir;
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  const UserData user = BigSave();
  const std::string path = dir / "UserData.txt";
  std::string text;  // as the data manager writes: into the text of the last save
  for (auto _ : state) {
    ToJson(user, text);
    auto result = SecureSave::Write(path, text);
    if (!result) state.SkipWithError(result.error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(ToJson(user).size());
}
BENCHMARK(BM_SignedMainSaveWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

// The same without the disk: what a write costs before any file step.
void BM_SerialiseAndSign(benchmark::State& state) {
  const UserData user = BigSave();
  for (auto _ : state) {
    std::string text = ToJson(user);
    benchmark::DoNotOptimize(SecureSave::Sign(text));
  }
}
BENCHMARK(BM_SerialiseAndSign)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

void BM_FrameOf40MainAnd10DeviceSaves(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  platform::TempFolder dir;
  platform::OfflineHttpClient offline;
  platform::SetDefaultHttpClient(&offline);
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  {
    engine::FakeClock clock;
    engine::World world;
    world.SetClock(&clock);
    auto* db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    world.Step(1.0f / 60);  // the device save is made
    db->userData = BigSave();
    for (int i = 0; i < 10; ++i) db->localData.buffData.push_back({i + 1, 600});
    for (auto _ : state) {
      for (int i = 0; i < 40; ++i) {
        ++db->userData.Gold;
        if (!db->CommitUserData(SaveMode::Now)) state.SkipWithError("main save not written");
      }
      for (int i = 0; i < 10; ++i) {
        ++db->localData.buffData[i].Duration;
        if (!db->SaveLocalData()) state.SkipWithError("device save not written");
      }
    }
  }
  platform::SetDefaultHttpClient(nullptr);
}
BENCHMARK(BM_FrameOf40MainAnd10DeviceSaves)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
