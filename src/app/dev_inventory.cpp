/*
 * Builds small test scenes for the bag, split, reward and quick slot screens, and one that boots
 * the real game. For the first four, BuildBench creates the managers, a switched-off hero and a
 * hand-made UI; DevInventoryBench then waits for the database, points the saves at its own files,
 * seeds the data and drives the UI through its click methods until the wanted picture stands. The
 * order matters, since seeding needs the item tables and the clicks need the seeded bag.
 * DevBagPlay skips all that and leaves a helper object that waits for play to run.
 */
#include "app/dev_inventory.h"

#include <string>
#include <vector>

#include "app/dev_scenes.h"
#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/routine.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "items/inventory_ui.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/popups/item_split_popup.h"
#include "ui/quick_slot_ui.h"
#include "ui/widgets/placement.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

using namespace engine;

namespace {

enum class Show { Gear, Split, Rewards, QuickSlots };

// An unknown item is logged and gives -1, and the callers use that value as it is, so a renamed
// item shows up as a log line and an entry with Id -1 rather than stopping the scene.
int IdOf(const DatabaseManager& db, const std::string& stringId) {
  const ItemEntity* row = FindByStringId(db.Items.Entities, stringId);
  if (!row) Log::Error("DevInventory: no item {}", stringId);
  return row ? row->Id : -1;
}

// The bag a mid-game hero might carry.
void SeedBag(DatabaseManager& db) {
  struct Seed {
    const char* item;
    int number, enchant, equipSlot, broken, rune, runeUpgrade;
  };
  // The bench clicks slots by position: 0 must stay the sword and 4 the small red potions, so add
  // new rows at the end. An equipSlot of -1 means not worn, a rune of -1 not engraved. The first
  // row, for example, is one sword of enchant 5, worn in the right hand, with broken 2, rune 2 and
  // runeUpgrade 1.
  const Seed seeds[] = {
      {"DragonSword", 1, 5, static_cast<int>(EquipSlot::RightHand), 2, 2, 1},
      {"MithrilArmor", 1, 2, static_cast<int>(EquipSlot::Chest), 0, -1, 0},
      {"IronHelmet", 1, 0, static_cast<int>(EquipSlot::Head), 4, -1, 0},
      {"DragonRing", 1, 1, static_cast<int>(EquipSlot::Finger0), 0, -1, 0},
      {"SmallRedPotion", 25, 0, -1, 0, -1, 0},
      {"SmallManaPotion", 8, 0, -1, 0, -1, 0},
      {"SteelBow", 1, 3, -1, 0, -1, 0},
      {"DragonShield", 1, 0, -1, 0, -1, 0},
      {"BronzeBoots", 1, 0, -1, 6, -1, 0},
      {"MediumRedPotion", 5, 0, -1, 0, -1, 0},
      {"Antidote", 3, 0, -1, 0, -1, 0},
      {"ReturningStone", 1, 0, -1, 0, -1, 0},
      {"RedHerb", 12, 0, -1, 0, -1, 0},
      {"DragonScale", 2, 0, -1, 0, -1, 0},
      {"MagicArrowBook", 1, 0, -1, 0, -1, 0},
      {"StarterPackage", 1, 0, -1, 0, -1, 0},
      {"RuneAsh", 4, 0, -1, 0, -1, 0},
      {"SlimeJelly", 2, 0, -1, 0, -1, 0},
      {"SteelCloak", 1, 4, -1, 0, -1, 0},
      {"MithrilGloves", 1, 0, -1, 0, -1, 0},
  };
  // Replaces whatever the load put in the bag, so that each start shows the same tiles in the same
  // slots.
  db.userData.inventoryData.clear();
  for (const Seed& s : seeds)
    db.userData.inventoryData.push_back(
        ItemData{IdOf(db, s.item), s.number, s.enchant, s.equipSlot, s.broken, s.rune, s.runeUpgrade});
  db.userData.Gold = 12000;
  db.userData.Gem = 30;
  db.userData.Level = 12;
  db.userData.Exp = 830;
  // Resets every slot to empty first; done after the entries below, this would wipe them. The
  // third field of an entry is its auto flag, set on slot 0 alone.
  db.localData.quickslotData.assign(static_cast<size_t>(QuickSlotCount()), QuickslotData{-1, -1, false});
  if (QuickslotData* slot = QuickSlotEntry(0))
    *slot = {static_cast<int>(QuickSlotType::Item), IdOf(db, "SmallRedPotion"), true};
  if (QuickslotData* slot = QuickSlotEntry(1))
    *slot = {static_cast<int>(QuickSlotType::Item), IdOf(db, "SmallManaPotion"), false};
  if (QuickslotData* slot = QuickSlotEntry(2)) *slot = {static_cast<int>(QuickSlotType::Magic), 3, false};
  if (QuickslotData* slot = QuickSlotEntry(3))
    *slot = {static_cast<int>(QuickSlotType::Item), IdOf(db, "ReturningStone"), false};
}

// A hero of fixed stats; the scene's controller is kept switched off, so no
// map is built around it.
Player* PlaceHero() {
  GameObject* sceneGo = World::Current().CreateGameObject("MainScene");
  auto* scene = sceneGo->AddComponent<MainScene>();
  // Switched off right after it is added, while the component stays reachable through
  // MainScene::instance() for code that asks the scene for its hero.
  scene->SetEnabled(false);
  auto* player = World::Current().CreateGameObject("Player")->AddComponent<Player>();
  player->SetEnabled(false);
  player->level = 12;
  player->meleeAttack = 14;
  player->meleeExtraDamage = 3;
  player->defence = 22;
  player->strength = 18;
  player->dexterity = 12;
  player->intelligence = 8;
  player->constitution = 15;
  player->wisdom = 9;
  player->attackSpeedBonus = 0.15f;
  player->moveSpeedBonus = 0.1f;
  player->criticalRate = 7;
  player->criticalDamage = 160;
  player->carableWeight = 120;
  player->startHealth = 200;
  // Both values stay below their maximum, 190 of 200 health and 40 of 60 mana, so that a potion
  // has something to restore.
  player->health(190);
  player->startMana = 60;
  player->mana(40);
  scene->player = player;
  return player;
}

class DevInventoryBench : public Component {
 public:
  // Set by BuildBench just after the component is added; Run first reads it once the database has
  // loaded.
  Show show = Show::Gear;
  void Start() override { StartCoroutine(Run()); }

 private:
  Routine Run() {
    DatabaseManager* db = DatabaseManager::instance();
    // A null database never counts as ready, so the coroutine would stay at this wait, and the
    // lines after it may use db without a check.
    auto ready = [db] { return db && db->databaseLoadComplete; };
    co_await WaitUntil(ready);
    // Saves of this bench go to files of their own.
    db->userDataFilePath = platform::DataFolder::PathOf("DevInventory.UserData.txt");
    db->localDataFilePath = platform::DataFolder::PathOf("DevInventory.LocalData.txt");
    db->localDataLoaded = true;
    // Runs after the load, which would otherwise overwrite the seeded values, and after both paths
    // are changed, so a save triggered from here on lands in the bench's files.
    SeedBag(*db);
    // Only the quick slot scene runs as active play; the three window scenes keep the game
    // inactive.
    if (auto* game = GameManager::instance()) game->isGameActive = show == Show::QuickSlots;

    if (show == Show::QuickSlots) {
      // The bar fills its slots in its own time, so the click waits until there is a slot to
      // click.
      co_await WaitUntil([] {
        auto* scene = MainScene::instance();
        auto* bar = scene ? scene->quickSlot.get() : nullptr;
        return bar && !bar->slots().empty();
      });
      // Slot 0 is on auto; the mana potion is tapped and cools down.
      MainScene::instance()->quickSlot->HandleButtonClick(1);
      co_return;
    }

    UIManager::instance()->ShowInventoryUI();
    // The panel is looked up two frames after it was asked for, which gives it time to be created
    // and laid out before the clicks.
    co_await NextFrame{};
    co_await NextFrame{};
    auto* panel = FindObjectOfType<InventoryUI>();
    if (!panel) co_return;
    if (show == Show::Gear) {
      // The tab is chosen before the slot, because the slot number counts within the tab on show.
      panel->ClickTab(static_cast<int>(InvetoryTab::Gear));
      panel->ClickSlot(0);  // the engraved sword
    } else if (show == Show::Split) {
      panel->ClickSlot(4);  // the potions
      panel->ClickSpliteItem();
      if (auto* split = FindObjectOfType<ItemSplitPopup>()) {
        // The two steps add 11 to the window's starting count, well within the stack of 25.
        split->ClickAddCount(10);
        split->ClickAddCount(1);
      }
    } else if (show == Show::Rewards) {
      std::vector<ItemData> rewards = {
          ItemData{IdOf(*db, "SteelSword"), 1, 2}, ItemData{IdOf(*db, "LargeRedPotion"), 10, 0},
          ItemData{IdOf(*db, "DragonScale"), 3, 0}, ItemData{IdOf(*db, "MithrilRing"), 1, 0}};
      // The rewards are only shown from a local list; SeedBag's bag is not touched here.
      PopupManager::Instance()->MultiItemRewardPopup(rewards);
    }
  }
};

// Lives through the load of scene "Main" and, once play runs (a new game's
// welcome confirmed), puts a steel sword and five potions in the bag and takes 40 health,
// for the bag to be played by hand or by an input script.
class DevBagFiller : public Component {
 public:
  void Update() override {
    MainScene* scene = MainScene::instance();
    Player* hero = scene ? scene->player.get() : nullptr;
    DatabaseManager* db = DatabaseManager::instance();
    GameManager* gm = GameManager::instance();
    // Checked again each frame, as the hero, the managers and active play arrive at different
    // times during the boot.
    if (!hero || !db || !gm || !gm->isGameActive) return;
    ItemManager* items = ItemManager::Instance();
    items->AddItem(IdOf(*db, "SteelSword"), 1, 2, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    items->AddItem(IdOf(*db, "SmallRedPotion"), 5, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    hero->OnDamage(40, {}, {});
    // Ends the polling, so the items and the damage are given once and not every frame.
    Destroy(gameObject());
  }
};

void BuildBagPlay() {
  BuildDevBoot();
  GameObject* filler = World::Current().CreateGameObject("DevBagFiller");
  // Without this the filler would go with the boot scene and its Update would never see the hero.
  DontDestroyOnLoad(filler);
  filler->AddComponent<DevBagFiller>();
}

// The managers and the hero come first, as the UI built after them looks them up through their
// instances. The bench object comes last, when everything it drives is in place.
void BuildBench(Show show) {
  auto& w = World::Current();
  w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  w.CreateGameObject("GameManager")->AddComponent<GameManager>();
  auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  audio->sfxClips = AudioManager::LoadSfxClips();
  w.CreateGameObject("Main Camera")->AddComponent<Camera>();
  PlaceHero();

  Canvas* canvas = CreateCanvas("Canvas");
  Transform* root = canvas->transform();
  auto* bg = CreateUIObject("Background", root);
  RectOf(bg)->Stretch();
  auto* image = bg->AddComponent<Image>();
  image->sprite = Sprites::Find(widgets::kToolkitSheet, "White");
  image->color = {0.2f, 0.3f, 0.22f, 1};
  image->raycastTarget = false;

  auto* hud = CreateUIObject("HUD", root);
  RectOf(hud)->Stretch();
  auto* ui = hud->AddComponent<UIManager>();
  ui->tabColor = {Color{0.62f, 0.62f, 0.68f, 1}, Color{1, 0.86f, 0.45f, 1}};
  ui->tierColor = {Color{0.93f, 0.93f, 0.9f, 1}, Color{0.47f, 0.85f, 0.42f, 1}, Color{0.38f, 0.62f, 1, 1},
                   Color{0.78f, 0.48f, 0.96f, 1}, Color{1, 0.66f, 0.22f, 1}};
  auto* place = CreateUIObject("QuickSlot", hud->transform());
  RectOf(place)->Place({0.5f, 0}, {0, 24}, {240, 40});
  Instantiate(QuickSlotUI::kTemplate, place->transform());
  widgets::CreateHolders(root, {"PanelHolder", "PopupHolder", "ToastHolder"});
  // Found by name, so the holders must have been created by the line before.
  ui->panelHolder = GameObject::Find("PanelHolder");

  w.CreateGameObject("DevInventoryBench")->AddComponent<DevInventoryBench>()->show = show;
}

}  // namespace

void RegisterDevInventoryScenes(World& world) {
  world.RegisterScene("DevInventory", [] { BuildBench(Show::Gear); });
  world.RegisterScene("DevInventorySplit", [] { BuildBench(Show::Split); });
  world.RegisterScene("DevInventoryRewards", [] { BuildBench(Show::Rewards); });
  world.RegisterScene("DevQuickSlots", [] { BuildBench(Show::QuickSlots); });
  world.RegisterScene("DevBagPlay", BuildBagPlay);
}
