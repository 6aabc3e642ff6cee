// A signed main-save write (serialise, sign, write through .tmp with .bak kept)
// of a save holding 500 inventory entries.
#include <benchmark/benchmark.h>

#include "data/record_json.h"
#include "data/save_records.h"
#include "data/secure_save.h"
#include "platform/data_folder.h"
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
  platform::TempFolder dir;
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  const UserData user = BigSave();
  const std::string path = dir / "UserData.txt";
  for (auto _ : state) {
    auto result = SecureSave::Write(path, ToJson(user));
    if (!result) state.SkipWithError(result.error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(ToJson(user).size());
}
BENCHMARK(BM_SignedMainSaveWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

// The same without the disk: what a write costs the frame before any I/O.
void BM_SerialiseAndSign(benchmark::State& state) {
  const UserData user = BigSave();
  for (auto _ : state) {
    std::string text = ToJson(user);
    benchmark::DoNotOptimize(SecureSave::Sign(text));
  }
}
BENCHMARK(BM_SerialiseAndSign)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace
