// Loading all 38 master tables: the shipped pack when present, else the test fixture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/tables.h"
#include "platform/data_folder.h"

namespace {

// Items.json alone decides: if it exists in the shipped folder, that pack is loaded, otherwise the
// path goes one level up from the assets folder to the fixture.
std::string PackFolder() {
  const std::string shipped = platform::AssetsFolder::Current() + "/tables";
  if (std::filesystem::exists(shipped + "/Items.json")) return shipped;
  return platform::AssetsFolder::Current() + "/../tests/fixtures/data/pack";
}

void BM_LoadAllTables(benchmark::State& state) {
  const std::string dir = PackFolder();
  size_t rows = 0;
  for (auto _ : state) {
    // A new object on each pass keeps rows of the previous load out of this one; its creation and
    // destruction are part of the measured time.
    auto tables = std::make_unique<MasterTables>();
    auto errors = LoadMasterTables(dir, *tables);
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    rows = tables->Items.Entities.size();
    benchmark::DoNotOptimize(tables);
  }
  // The label names the folder used, since timings of the two packs can't be compared.
  state.SetLabel(dir);
  state.counters["item_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace
