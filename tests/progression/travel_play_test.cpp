// The mission board and the portal on the shipped pack, played through the
// screen: taps on the townspeople, the rows, the questions and the panels'
// buttons, as a player makes them, and what the player then sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "items/item_manager.h"
#include "progression/mission_ui.h"
#include "progression/teleport_ui.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "ui/popups/select_popup.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/map/npc.h"

namespace {

constexpr int kEnglish = 1;

struct Town : testing_support::GameFixture {
  ui_test::Pointer pointer{tw};

  Town() : GameFixture(engine::Assets::Root() + "/tables") {
    SetLanguage(kEnglish);
    // Past the town's welcome, with two meadows and the crypt's first hall reached.
    db->userData.questData.push_back({Id(db->Quests.Entities, "TutorialMission"), 2, 0});
    for (const char* m : {"Town", "Meadow1", "Meadow2", "CryptEasy"}) db->userData.mapData.push_back({Map(m)});
    db->userData.Level = 12;
    Give("TeleportStone", 5);
    Give("DungeonKey", 2);
    Give("ReturningStone", 1);
    db->currentMap(Map("Town"));
    LoadMain();
    Settle();
  }
  template <class Rows>
  static int Id(const Rows& rows, const char* stringId) {
    auto* row = FindByStringId(rows, stringId);
    return row ? row->Id : -1;
  }
  int Map(const char* stringId) { return Id(db->Maps.Entities, stringId); }
  int Item(const char* stringId) { return Id(db->Items.Entities, stringId); }
  int CountOf(const char* item) { return ItemManager::Instance()->GetItemTotalCountInInventory(Item(item)); }
  void Give(const char* item, int number) {
    ItemData entry;
    entry.Id = Item(item);
    entry.Number = number;
    db->userData.inventoryData.push_back(entry);
  }
  // The camera follows the hero with some lag; the world's buttons follow the camera.
  void Settle() {
    tw.StepSeconds(1.5);
    // A hero who can carry what the panels grant.
    if (Player* hero = MainScene::instance()->player.get()) hero->carableWeight = std::max(hero->carableWeight, 100);
  }
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->gameObject()->name;
    pointer.Click(engine::RectOf(widget)->canvasRect().center());
    tw.Step(2);
  }
  void TapTownsperson(NPCType type) {
    for (NPC* n : engine::FindObjectsOfType<NPC>())
      if (n->currentNPC == type) return Tap(n->NPCButton.get());
    ADD_FAILURE() << "no " << EnumName(type) << " in the town";
  }
  void AnswerYes() {
    for (SelectPopup* q : engine::FindObjectsOfType<SelectPopup>())
      if (!q->closing()) return Tap(q->gameObject()->transform()->Find("Window/YesButton")->gameObject()->GetComponent<engine::Button>());
    ADD_FAILURE() << "no question is up";
  }
  template <class T>
  static T* Open() {
    for (T* t : engine::FindObjectsOfType<T>())
      if (!t->closing()) return t;
    return nullptr;
  }
  // Travels through the portal to a map of the open tab.
  void TravelTo(TeleportUI& portal, int mapId) {
    const MapEntity* map = FindById(db->Maps.Entities, mapId);
    ASSERT_NE(map, nullptr);
    const auto& areas = portal.currentTabAreaList;
    const auto area = std::find(areas.begin(), areas.end(), map->Area);
    ASSERT_NE(area, areas.end()) << map->Area;
    Tap(portal.areaRows()[static_cast<size_t>(area - areas.begin())]->button.get());
    int stage = 0;
    while (portal.currentAreaStageList[static_cast<size_t>(stage)].Id != mapId) ++stage;
    if (map->Type == "Dungeon")
      Tap(portal.dungeonSlots()[static_cast<size_t>(stage)]->button.get());
    else
      Tap(portal.stageSlots()[static_cast<size_t>(stage)]->button.get());
    Tap(portal.moveButton.get());
    tw.Step(3);
    Settle();
  }
};

TEST(TravelPlay, AMissionTakenHuntedAndClaimedAndThePortalToAnotherAreaAndTheCrypt) {
  Town t;
  // The captain's board: a first board for a player who has never had one.
  t.TapTownsperson(NPCType::Vigilante);
  MissionUI* board = Town::Open<MissionUI>();
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(t.db->userData.missionData.empty());
  t.Tap(board->row(0)->selectButton.get());
  t.AnswerYes();
  const MissionData mission = t.db->userData.missionData[0];
  ASSERT_EQ(mission.State, 1);
  EXPECT_TRUE(UIManager::instance()->missionInfo->activeSelf());
  t.Tap(board->gameObject()->transform()->Find("Window/CloseButton")->gameObject()->GetComponent<engine::Button>());
  EXPECT_EQ(Town::Open<MissionUI>(), nullptr);

  // The portal to the mission's meadow, for its teleport stones.
  t.TapTownsperson(NPCType::Portal);
  TeleportUI* portal = Town::Open<TeleportUI>();
  ASSERT_NE(portal, nullptr);
  const int stones = t.CountOf("TeleportStone");
  t.TravelTo(*portal, mission.MapId);
  ASSERT_EQ(MainScene::instance()->buildMapId(), mission.MapId);
  EXPECT_EQ(t.CountOf("TeleportStone"), stones - FindById(t.db->Maps.Entities, mission.MapId)->TeleportCost);

  // The hunt: the meadow's monsters of the mission's kind fall until the goal.
  for (int frame = 0; frame < 60 * 240 && t.db->userData.missionData[0].Value < mission.Goal; ++frame) {
    for (Enemy* e : engine::FindObjectsOfType<Enemy>())
      if (engine::IsAlive(e) && e->monsterId == mission.MonsterId && e->health() > 0)
        e->OnDamage(1'000'000, e->transform()->position(), {1, 0, 0});
    t.tw.Step();
  }
  ASSERT_EQ(t.db->userData.missionData[0].Value, mission.Goal);

  // Home with a returning stone, and the reward from the captain's board.
  ItemManager::Instance()->UseItemAsQuickSlot(t.Item("ReturningStone"));
  t.tw.Step(3);
  t.Settle();
  ASSERT_EQ(MainScene::instance()->buildMapId(), t.Map("Town"));
  const int gold = t.db->userData.Gold, gems = t.db->userData.Gem;
  t.TapTownsperson(NPCType::Vigilante);
  board = Town::Open<MissionUI>();
  ASSERT_NE(board, nullptr);
  t.Tap(board->row(0)->claimButton.get());
  EXPECT_EQ(t.db->userData.missionData[0].State, 2);
  EXPECT_TRUE(t.db->userData.Gold > gold || t.db->userData.Gem > gems || t.db->userData.inventoryData.size() > 2)
      << "the reward arrived";
  EXPECT_TRUE(board->row(0)->complete->activeSelf());
  EXPECT_FALSE(UIManager::instance()->missionInfo->activeSelf());
  t.Tap(board->gameObject()->transform()->Find("Window/CloseButton")->gameObject()->GetComponent<engine::Button>());
  for (auto* popup : engine::FindObjectsOfType<PopupWindow>()) popup->CloseSilently();
  t.tw.Step();

  // Into the crypt's first hall, for a dungeon key.
  t.TapTownsperson(NPCType::Portal);
  portal = Town::Open<TeleportUI>();
  ASSERT_NE(portal, nullptr);
  t.Tap(portal->tabName[1].get());
  ASSERT_EQ(portal->selectTab, 1);
  const int keys = t.CountOf("DungeonKey");
  t.TravelTo(*portal, t.Map("CryptEasy"));
  EXPECT_EQ(MainScene::instance()->buildMapId(), t.Map("CryptEasy"));
  EXPECT_EQ(t.CountOf("DungeonKey"), keys - FindById(t.db->Maps.Entities, t.Map("CryptEasy"))->TeleportCost);
  EXPECT_EQ(t.gm->dungeonDifficulty, DungeonDifficulty::Easy);
}

}  // namespace
