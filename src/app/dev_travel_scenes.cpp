#include "app/dev_travel_scenes.h"

#include <functional>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "progression/mission_generation.h"
#include "progression/teleport_ui.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"
#include "world/scenes.h"
#include "world/start_scene.h"

using namespace engine;

namespace {

// Starts like the game in the town, then, once the map is built, sets the
// save up and opens a panel through the HUD; `then` runs a frame later, once
// the panel has set itself up.
class DevTravelSetup : public Component {
 public:
  std::function<void(DatabaseManager&)> prepare;
  std::function<void()> then;

  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (prepared_) {
      if (then) then();
      Destroy(gameObject());
      return;
    }
    if (!started_) {
      StartScene* start = StartScene::instance();
      if (!start || !start->gameStart || !start->gameStart->activeSelf()) return;
      started_ = true;
      start->LoadMainScene();
      return;
    }
    MainScene* scene = MainScene::instance();
    DatabaseManager* db = DatabaseManager::instance();
    if (!scene || scene->buildMapId() < 0 || !scene->playerObject || !db || !UIManager::instance()) return;
    prepared_ = true;
    prepare(*db);
  }

 private:
  bool started_ = false;
  bool prepared_ = false;
};

void Setup(std::function<void(DatabaseManager&)> prepare, std::function<void()> then = {}) {
  BuildStartScene();
  auto* setup = World::Current().CreateGameObject("DevTravelSetup")->AddComponent<DevTravelSetup>();
  setup->prepare = std::move(prepare);
  setup->then = std::move(then);
}

int MapId(DatabaseManager& db, const char* stringId) {
  const MapEntity* row = FindByStringId(db.Maps.Entities, stringId);
  return row ? row->Id : -1;
}

void Unlock(DatabaseManager& db, std::initializer_list<const char*> maps) {
  for (const char* m : maps)
    if (int id = MapId(db, m); id >= 0) MainScene::instance()->MapUnlock(id);
}

void Give(DatabaseManager& db, const char* item, int number) {
  if (const ItemEntity* row = FindByStringId(db.Items.Entities, item))
    ItemManager::Instance()->AddItem(row->Id, number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
}

void BuildDevMissionBoard() {
  Setup([](DatabaseManager& db) {
    Unlock(db, {"Meadow1", "Meadow2", "Forest1"});
    missions::GenerateMission();
    // The first mission that asks for ten kills is under way at three.
    for (MissionData& m : db.userData.missionData)
      if (m.Goal == 10) {
        m.State = static_cast<int>(MissionState::Ongoing);
        m.Value = 3;
        break;
      }
    db.userData.Gem = 25;
    if (!db.CommitUserData(SaveMode::Now)) Log::Warning("DevMissionBoard: the board was not saved");
    UIManager* ui = UIManager::instance();
    ui->UpdateGem();
    ui->UpdateMissionInfoUI();
    ui->ShowMissionUI();
  });
}

// The portal's panel over a save that has reached a few maps and holds stones
// and keys, then `choose` on the panel once it has set itself up.
void DevTeleport(bool crypt, std::function<void(TeleportUI&)> choose) {
  Setup(
      [crypt](DatabaseManager& db) {
        Unlock(db, {"Meadow1", "Meadow2", "Forest1", "VolcanoCrater"});
        if (crypt) Unlock(db, {"CryptEasy"});
        Give(db, TeleportUI::kStoneItem, 6);
        Give(db, TeleportUI::kKeyItem, 2);
        UIManager::instance()->ShowTeleportUI();
      },
      [choose] {
        if (TeleportUI* panel = FindObjectOfType<TeleportUI>()) choose(*panel);
      });
}

void BuildDevTeleportField() {
  DevTeleport(false, [](TeleportUI& p) { p.ClickStage(1); });
}

void BuildDevTeleportDungeon() {
  DevTeleport(false, [](TeleportUI& p) { p.ClickTab(1); });
}

void BuildDevTeleportDrops() {
  DevTeleport(false, [](TeleportUI& p) {
    for (int i = 0; i < static_cast<int>(p.currentTabAreaList.size()); ++i)
      if (p.currentTabAreaList[static_cast<size_t>(i)] == "Volcano") p.ClickArea(i);
  });
}

}  // namespace

void RegisterDevTravelScenes(World& world) {
  world.RegisterScene("DevMissionBoard", BuildDevMissionBoard);
  world.RegisterScene("DevTeleportField", BuildDevTeleportField);
  world.RegisterScene("DevTeleportDungeon", BuildDevTeleportDungeon);
  world.RegisterScene("DevTeleportDrops", BuildDevTeleportDrops);
}
