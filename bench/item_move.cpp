// The warehouse keeper's biggest move: 40 marked bag entries (gear and
// stacks of the shipped pack) into the warehouse, stacking there, with the
// one signed main-save write to disk that the move makes. Target: 16 ms.
#include <benchmark/benchmark.h>

#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"

namespace {

void BM_MoveFortyEntriesToTheWarehouse(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  platform::TempFolder dir;
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  engine::FakeClock clock;
  engine::World world;
  world.SetClock(&clock);
  auto* db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  world.Step(1.0f / 60);  // loads the tables
  db->LoadUserData();
  ItemManager* items = ItemManager::Instance();

  // 20 pieces of gear and 20 stacks, half of each already in the warehouse.
  std::vector<ItemData> bag, warehouse;
  int gear = 0, stacks = 0;
  for (const ItemEntity& row : db->Items.Entities) {
    ItemData entry;
    entry.Id = row.Id;
    if (!row.Overlap && gear < 20) {
      entry.Number = 1, entry.Enchant = gear % 4;
      ++gear;
    } else if (row.Overlap && stacks < 20) {
      entry.Number = std::max(1, row.OverlapMaxNumber / 3);
      ++stacks;
    } else {
      continue;
    }
    bag.push_back(entry);
    if (bag.size() % 2 == 0) warehouse.push_back(entry);
  }
  if (bag.size() != 40) state.SkipWithError("the shipped pack has too few items");
  std::vector<int> marks;
  for (int i = 0; i < static_cast<int>(bag.size()); ++i) marks.push_back(i);

  for (auto _ : state) {
    state.PauseTiming();
    db->userData.inventoryData = bag;
    db->userData.warehouseData = warehouse;
    items->curItemData.Assign(ItemManager::InventoryHandles());
    items->invenToWarehouseItemList = marks;
    state.ResumeTiming();
    items->MoveItemFromInventoryToWarehouse();
  }
  if (!db->userData.inventoryData.empty()) state.SkipWithError("the move left entries behind");
  if (db->userDataDirty) state.SkipWithError("the move's save write failed");
}
BENCHMARK(BM_MoveFortyEntriesToTheWarehouse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true);

}  // namespace
