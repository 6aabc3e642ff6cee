#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "items/inventory_ui.h"
#include "items/item_templates.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_ui_templates.h"
#include "ui/ui_templates.h"
#include "ui/widgets/placement.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

using namespace engine;

// The bag screen's world on the shipped content and the null drawing
// backend: a hero, a bag of 80 entries (gear, stacks, an engraved sword).
struct BagBench {
  platform::TempFolder dir;
  FakeClock clock;
  World world;
  DatabaseManager* db = nullptr;

  BagBench() {
    Log::SetConsoleEnabled(false);
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    world.SetClock(&clock);
    RegisterUiTemplates(world);
    RegisterItemUiTemplates(world);
    RegisterItemTemplates(world);
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    auto* scene = world.CreateGameObject("MainScene")->AddComponent<MainScene>();
    scene->SetEnabled(false);
    auto* player = world.CreateGameObject("Player")->AddComponent<Player>();
    player->SetEnabled(false);
    player->carableWeight = 500;
    scene->player = player;
    auto* canvas = CreateCanvas("Canvas");
    widgets::CreateHolders(canvas->transform(), {"PanelHolder", "PopupHolder", "ToastHolder"});
    Step();
    db->LoadUserData();
    auto& bag = db->userData.inventoryData;
    bag.clear();
    const auto& rows = db->Items.Entities;
    for (int i = 0; i < 80; ++i) {
      const ItemEntity& row = rows[static_cast<size_t>(i * 7) % rows.size()];
      bag.push_back(ItemData{row.Id, row.Overlap ? 5 + i : 1, i % 4, -1, i % 3, -1, 0});
    }
    if (const ItemEntity* sword = FindByStringId(rows, "DragonSword"))
      bag[0] = ItemData{sword->Id, 1, 5, static_cast<int>(EquipSlot::RightHand), 2, 2, 1};
  }
  void Step() {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  InventoryUI* OpenBag() {
    GameObject* go = world.Instantiate(std::string(UIManager::kPanelFolder) + InventoryUI::kTemplateName,
                                       GameObject::Find("PanelHolder")->transform());
    Step();
    auto* ui = go->GetComponent<InventoryUI>();
    ui->ClickSlot(0);  // the detail with its option rows
    Step();
    return ui;
  }
};

// One redraw of the open panel: 80 tiles, the 40 option rows, the sheet.
void BM_InventoryUpdateUI(benchmark::State& state) {
  BagBench bench;
  InventoryUI* ui = bench.OpenBag();
  for (auto _ : state) ui->UpdateUI();
  state.SetLabel(std::to_string(ui->tileCount()) + " tiles, " + std::to_string(ui->optionRows().size()) + " rows");
}
BENCHMARK(BM_InventoryUpdateUI)->Unit(benchmark::kMicrosecond);

// A frame of the same scene without the panel and with it open; the
// difference is what the open panel costs each frame.
void BM_FrameWithoutBag(benchmark::State& state) {
  BagBench bench;
  bench.Step();
  for (auto _ : state) bench.Step();
}
BENCHMARK(BM_FrameWithoutBag)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBagOpen(benchmark::State& state) {
  BagBench bench;
  bench.OpenBag();
  for (auto _ : state) bench.Step();
}
BENCHMARK(BM_FrameWithBagOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
