/*
 * Drives the portal's panel through its click methods on a small atlas of test maps, then checks
 * the rules that travel tables and their texts must meet. The Portal fixture swaps in its own maps
 * and monsters once the main scene is loaded, so a panel test makes its edits to the save or the
 * tables before it calls Open. After that it reads the panel's slots, the bag, the popups and the
 * pending scene load. The content tests need no scene: they load master tables, change one thing
 * and compare the problems reported.
 */
#include "progression/teleport_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "engine/ui/ui.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "items/item_manager.h"
#include "platform/locale/localized_string.h"
#include "progression/travel_panels.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_ui_templates.h"
#include "ui/widgets/item_slot_item.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/game_manager.h"

using engine::GameObject;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
// Items of the fixtures' pack.
constexpr int kSword = 1, kAntidote = 4, kKey = 6, kStone = 11, kPackage = 16;
constexpr int kPlain1 = 10, kPlain2 = 11, kPlain3 = 12, kHills = 20, kCrater = 30, kCaveEasy = 40, kCaveNormal = 41,
              kCaveHard = 42;

// Boss and Monster0 stay unset here, so a caller that wants a whole-field map fills them in
// itself, as the crater below does.
MapEntity Map(int id, const char* stringId, const char* area, const char* type, int cost, bool teleportable = true) {
  MapEntity m;
  m.Id = id;
  m.StringId = stringId;
  m.Area = area;
  m.Type = type;
  m.TeleportCost = cost;
  m.Teleportable = teleportable;
  return m;
}

// Null counts as inactive. Only the object's own flag is read, so a slot inside a closed pane can
// still count as active.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
bool Active(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }

// Reads the entry key bound to the label instead of the drawn text, which keeps the checks
// independent of the language. A null label or one without a binding gives a marker, so the
// comparison fails readably instead of crashing.
std::string KeyOf(const engine::Ref<engine::Text>& label) {
  auto* binding = label ? label->GetComponent<platform::l10n::LocalizedStringBinding>() : nullptr;
  return binding ? binding->entryKey() : "<none>";
}

// Scene "Main" in the town with a small atlas of its own: a field area of
// three stages, one of one stage, a whole-field area with a boss, a crypt of
// three difficulties and a map the portal does not serve.
struct Portal : testing_support::GameFixture {
  // The templates are registered before LoadMain, and the tables are replaced after it, so the
  // scene loads on the pack's own rows and a panel opened later sees the small atlas. The logs are
  // cleared last, which lets a test count just the sounds that its own panel makes.
  Portal() : GameFixture(kPack) {
    RegisterItemUiTemplates(tw.world());
    // A template already registered under this name is kept.
    if (!tw.world().HasTemplate(ItemSlotItem::kTemplate))
      tw.world().RegisterTemplate(ItemSlotItem::kTemplate, BuildItemSlotItem);
    RegisterTravelPanels(tw.world());
    LoadMain();
    // A hero who can carry what the panel grants.
    MainScene::instance()->player->carableWeight = 100;
    MapEntity crater = Map(kCrater, "Crater", "Volcano", "WholeField", 2);
    crater.Boss = "FlameLord";
    crater.Monster0 = "Imp";
    // Hills1 stands between Plain2 and Plain3 on purpose of the grouping: the panel has to gather
    // an area's stages by name, not by neighbouring rows, to show three stages for Plains. Town
    // and Hidden are not teleportable and must not get a row.
    db->Maps.Entities = {Map(1, "Town", "Town", "Town", 0, false),
                         Map(kPlain1, "Plain1", "Plains", "Field", 1),
                         Map(kPlain2, "Plain2", "Plains", "Field", 2),
                         Map(kHills, "Hills1", "Hills", "Field", 1),
                         Map(kPlain3, "Plain3", "Plains", "Field", 1),
                         crater,
                         Map(kCaveEasy, "CaveEasy", "SlimeCave", "Dungeon", 3),
                         Map(kCaveNormal, "CaveNormal", "SlimeCave", "Dungeon", 3),
                         Map(kCaveHard, "CaveHard", "SlimeCave", "Dungeon", 3),
                         Map(50, "Hidden", "Hidden", "Field", 1, false)};
    // The key sits in both a common and a very rare column, and the common one is the second of
    // its kind with the first left unset. The preview test can thus tell whether every column is
    // read and whether a repeated item is kept.
    MonsterEntity boss;
    boss.Id = 70;
    boss.StringId = "FlameLord";
    boss.CommonlyDrop1 = "DungeonKey";
    boss.VeryRarelyDrop0 = "DungeonKey";
    boss.RarelyDrop0 = "Antidote";
    MonsterEntity imp;
    imp.Id = 71;
    imp.StringId = "Imp";
    imp.VeryCommonlyDrop0 = "StarterPackage";
    db->Monsters.Entities = {boss, imp};
    // Reached at the start are the town and the first two of the three Plains stages. Plain3, the
    // hills, the crater and the crypt stay locked until a test adds their ids.
    db->userData.mapData = {{1}, {kPlain1}, {kPlain2}};
    db->userData.Level = 1;
    Sounds().ClearLog();
    tw.ClearLogs();
  }

  // Steps one frame after the request before looking for the panel. If several are found the last
  // is taken, and null means that none came up.
  TeleportUI* Open() {
    UIManager::instance()->ShowTeleportUI();
    tw.Step();
    auto panels = engine::FindObjectsOfType<TeleportUI>();
    return panels.empty() ? nullptr : panels.back();
  }
  // Writes a new entry straight into the save, without merging it into a stack of the same item.
  // Thirty calls therefore make thirty entries, which the full-bag case relies on.
  void Give(int itemId, int number) {
    ItemData entry;
    entry.Id = itemId;
    entry.Number = number;
    db->userData.inventoryData.push_back(entry);
  }
  // Children that are destroyed but still listed under the holder are left out, so a closed window
  // does not count as open.
  std::vector<std::string> Popups() {
    std::vector<std::string> out;
    for (auto* t : GameObject::Find("PopupHolder")->transform()->children())
      if (engine::IsAlive(t->gameObject())) out.push_back(t->gameObject()->name);
    return out;
  }
  // The panel keeps a row for each teleportable area and hides those the open tab does not need,
  // so the size of areaRows says nothing about what is shown.
  static int ShownRows(const TeleportUI& p) {
    int n = 0;
    for (const auto& r : p.areaRows()) n += Active(r.get());
    return n;
  }
  static int ShownStages(const TeleportUI& p) {
    int n = 0;
    for (const auto& s : p.stageSlots()) n += Active(s.get());
    return n;
  }
  static int ShownDifficulties(const TeleportUI& p) {
    int n = 0;
    for (const auto& s : p.dungeonSlots()) n += Active(s.get());
    return n;
  }
  // The live item tiles under a drop list, as the icons they show.
  static std::vector<engine::SpritePtr> Tiles(const engine::Ref<GameObject>& list) {
    // A live tile without an image still adds a null entry, so the length of the result is the
    // number of tiles. Children without an ItemSlotItem are ignored.
    std::vector<engine::SpritePtr> out;
    for (auto* t : list->transform()->children())
      if (engine::IsAlive(t->gameObject()))
        if (auto* tile = t->gameObject()->GetComponent<ItemSlotItem>())
          out.push_back(tile->itemImage ? tile->itemImage->sprite : nullptr);
    return out;
  }
};

TEST(TeleportPanel, TabsAndAreasShowTheirOwnRowsAndSlotsAgainAfterEachOther) {
  Portal p;
  TeleportUI* panel = p.Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->areaRows().size(), 4u) << "Plains, Hills, Volcano and the cave: every teleportable area";
  EXPECT_EQ(panel->stageSlots().size(), 5u) << "StageMaxCount";
  EXPECT_EQ(panel->dungeonSlots().size(), 3u);
  EXPECT_EQ(p.SoundsPlayed(), (std::vector<std::string>(3, "Select"))) << "the opening tab, area and stage";

  // The steps run in order on one panel, so each starts from the state the previous one left. The
  // third returns to the first tab to see that rows and slots hidden by the dungeon tab come back.
  struct Step {
    const char* name;
    int tab, area;  // area -1: only the tab
    int rows, stages, difficulties;
    const char* pane;
  } steps[] = {
      {"field tab", 0, -1, 3, 3, 0, "Field"},
      {"dungeon tab", 1, -1, 1, 0, 3, "Dungeon"},
      {"field tab again", 0, -1, 3, 3, 0, "Field"},
      {"one-stage area", 0, 1, 3, 1, 0, "Field"},
      {"boss area", 0, 2, 3, 1, 0, "WholeField"},
  };
  for (const Step& s : steps) {
    if (s.area < 0)
      panel->ClickTab(s.tab);
    else
      panel->ClickArea(s.area);
    p.tw.Step();
    EXPECT_EQ(Portal::ShownRows(*panel), s.rows) << s.name;
    // Slots are counted just for the pane that is open. In the boss area step the stage count of 1
    // is therefore not compared.
    if (std::string(s.pane) == "Field") EXPECT_EQ(Portal::ShownStages(*panel), s.stages) << s.name;
    if (std::string(s.pane) == "Dungeon") EXPECT_EQ(Portal::ShownDifficulties(*panel), s.difficulties) << s.name;
    EXPECT_EQ(Active(panel->field), std::string(s.pane) == "Field") << s.name;
    EXPECT_EQ(Active(panel->wholeField), std::string(s.pane) == "WholeField") << s.name;
    EXPECT_EQ(Active(panel->dungeon), std::string(s.pane) == "Dungeon") << s.name;
    // Changing the tab or the area puts the selection back on the first stage.
    EXPECT_EQ(panel->selectStage, 0) << s.name;
  }
  EXPECT_EQ(panel->currentTabAreaList, (std::vector<std::string>{"Plains", "Hills", "Volcano"}));
  EXPECT_TRUE(Active(panel->tabFocus[0]));
  EXPECT_FALSE(Active(panel->tabFocus[1]));
  EXPECT_EQ(panel->tabIcon[1]->color.r, 0) << "the closed tab's icon is black";
  EXPECT_EQ(panel->tabName[0]->color, UIManager::instance()->tabColor[1]);
}

// Takes the lock and badge states from the save and the level, with a fresh world per case. One
// reached map opens its whole area, as Plain2 alone does for Plains. A reached crypt is open even
// at level 1; an unreached one stays locked, with the badge at level 2 and without it at level 3.
// An id that no map has unlocks nothing.
TEST(TeleportPanel, LocksBadgesAndStageNumbersFollowTheSaveAndTheLevel) {
  struct Case {
    const char* name;
    int tab, area, level;
    std::vector<int> unlocked;
    bool locked, badge, boss;
  } cases[] = {
      {"field area reached", 0, 0, 1, {kPlain2}, false, false, false},
      {"field area not reached", 0, 1, 1, {kPlain1}, true, false, false},
      {"boss area", 0, 2, 1, {kCrater}, false, false, true},
      {"crypt below its level", 1, 0, 2, {}, true, true, false},
      {"crypt at its level, not reached", 1, 0, 3, {}, true, false, false},
      {"crypt reached", 1, 0, 1, {kCaveHard}, false, false, false},
      {"a map the pack lacks", 1, 0, 1, {999}, true, true, false},
  };
  for (const Case& c : cases) {
    Portal p;
    p.db->userData.Level = c.level;
    // Drops the fixture's starting maps too, so the case's own list is all that has been reached.
    p.db->userData.mapData.clear();
    for (int id : c.unlocked) p.db->userData.mapData.push_back({id});
    TeleportUI* panel = p.Open();
    panel->ClickTab(c.tab);
    // The index counts within the open tab: row 0 is Plains on the first tab and the crypt on the
    // second. The row must be read after ClickTab for that reason.
    MapListItem* row = panel->areaRows()[static_cast<size_t>(c.area)].get();
    EXPECT_EQ(Active(row->locked), c.locked) << c.name;
    EXPECT_EQ(Active(row->unlockLevel), c.badge) << c.name;
    EXPECT_EQ(Active(row->bossImage), c.boss) << c.name;
    EXPECT_EQ(row->frameImage->sprite, c.boss ? row->currentMapFrame : row->normalMapFrame) << c.name;
    panel->ClickArea(c.area);
    EXPECT_EQ(Active(panel->mapLocked), c.locked) << c.name;
    EXPECT_EQ(Active(panel->mapUnlock), !c.locked) << c.name;
  }

  // Two of three stages reached: numbers on those, locks on the rest, and no move to a locked one.
  Portal p;
  TeleportUI* panel = p.Open();
  const auto& slots = panel->stageSlots();
  EXPECT_EQ(slots[0]->stageNumber->text, "1");
  EXPECT_EQ(slots[1]->stageNumber->text, "2");
  EXPECT_EQ(slots[2]->stageNumber->text, "");
  EXPECT_TRUE(Active(slots[2]->locked));
  EXPECT_FALSE(Active(slots[1]->locked));
  EXPECT_TRUE(panel->moveButton->interactable);
  EXPECT_EQ(KeyOf(panel->mapNameText), "Plain1");
  // A locked stage can still be selected: the focus and the name move to it, and only the move
  // button goes off.
  panel->ClickStage(2);
  EXPECT_TRUE(Active(slots[2]->focus));
  EXPECT_FALSE(Active(slots[0]->focus));
  EXPECT_FALSE(panel->moveButton->interactable);
  EXPECT_EQ(KeyOf(panel->mapNameText), "Plain3");
  panel->ClickMove();  // the button's state is no guard on its own
  p.tw.Step();
  EXPECT_FALSE(p.tw.world().sceneLoadPending());
}

// Payment is all or nothing. Stage 1 of the crypt costs 3 keys: 3 keys leave 0 and travel, while 2
// keys stay at 2 and bring up a notice. Plain2 costs 2 stones, so 5 leave 3. A full bag refuses
// the trip before anything is spent.
TEST(TeleportPanel, TravelPaysTheCostStoresTheDifficultyAndChangesTheMap) {
  struct Case {
    const char* name;
    int tab, stage, keys, stones;
    bool fullBag;
    bool travels;
    int keysAfter, stonesAfter;
    const char* notice;  // a window that comes up instead
  } cases[] = {
      {"dungeon, keys cover it", 1, 1, 3, 0, false, true, 0, 0, nullptr},
      {"dungeon, one key short", 1, 1, 2, 0, false, false, 2, 0, "NotificationPopup"},
      {"field, stones cover it", 0, 1, 0, 5, false, true, 0, 3, nullptr},
      {"field, no stones", 0, 1, 0, 0, false, false, 0, 0, nullptr},
      {"full bag", 1, 1, 3, 0, true, false, 3, 0, "NotificationPopup"},
  };
  for (const Case& c : cases) {
    Portal p;
    // Both stages that the cases select are reached, so a refusal can come only from the cost or
    // the bag, not from a lock.
    p.db->userData.mapData = {{1}, {kPlain1}, {kPlain2}, {kCaveEasy}, {kCaveNormal}};
    if (c.keys) p.Give(kKey, c.keys);
    if (c.stones) p.Give(kStone, c.stones);
    if (c.fullBag)
      for (int i = 0; i < 30; ++i) p.Give(kSword, 1);
    // Starting from Easy makes the change to Normal visible, and shows that a refused trip or a
    // field trip leaves the difficulty alone.
    p.gm->dungeonDifficulty = DungeonDifficulty::Easy;
    TeleportUI* panel = p.Open();
    panel->ClickTab(c.tab);
    panel->ClickStage(c.stage);
    // Clears what opening and selecting logged, so the log check below sees only the move.
    p.tw.ClearLogs();
    panel->ClickMove();
    ItemManager* items = ItemManager::Instance();
    // The checks up to the step run before any further frame, so ClickMove itself must take the
    // payment, set the map and request the load.
    EXPECT_EQ(items->GetItemTotalCountInInventory(kKey), c.keysAfter) << c.name;
    EXPECT_EQ(items->GetItemTotalCountInInventory(kStone), c.stonesAfter) << c.name;
    EXPECT_EQ(p.tw.world().sceneLoadPending(), c.travels) << c.name;
    if (c.travels) {
      EXPECT_EQ(p.db->currentMap(), c.tab == 1 ? kCaveNormal : kPlain2) << c.name;
      EXPECT_EQ(p.gm->dungeonDifficulty, c.tab == 1 ? DungeonDifficulty::Normal : DungeonDifficulty::Easy) << c.name;
    } else {
      EXPECT_EQ(p.gm->dungeonDifficulty, DungeonDifficulty::Easy) << c.name;
    }
    p.tw.Step();
    if (c.notice) EXPECT_EQ(p.Popups(), std::vector<std::string>{c.notice}) << c.name;
    if (c.tab == 0 && !c.travels) EXPECT_TRUE(p.tw.LoggedContaining("EnergyPurchasePopup")) << c.name;
  }
}

TEST(TeleportPanel, TheDropPreviewListsTheRarestFirstAndEveryColumn) {
  Portal p;
  p.db->userData.mapData.push_back({kCrater});
  TeleportUI* panel = p.Open();
  panel->ClickArea(2);
  p.tw.Step();
  WholeFieldSlotItem* preview = panel->wholeFieldSlot();
  ASSERT_NE(preview, nullptr);
  ItemManager* items = ItemManager::Instance();
  const auto key = items->GetItemIcon(kKey), antidote = items->GetItemIcon(kAntidote);
  // Tiles reports a missing image as null, so a null icon here could match an empty tile and hide
  // a failure.
  ASSERT_NE(key, nullptr);
  // The order follows rarity, not column order in the table: the very rare key, the rare antidote,
  // then the common key again.
  EXPECT_EQ(Portal::Tiles(preview->bossDropContents), (std::vector<engine::SpritePtr>{key, antidote, key}));
  EXPECT_EQ(Portal::Tiles(preview->normalDropContents), (std::vector<engine::SpritePtr>{items->GetItemIcon(kPackage)}));

  // Drawn again, the lists are made anew rather than added to.
  panel->UpdateUI();
  p.tw.Step();
  EXPECT_EQ(Portal::Tiles(preview->bossDropContents).size(), 3u);

  // A tile's details.
  GameObject* first = preview->bossDropContents->transform()->GetChild(0)->gameObject();
  first->GetComponent<ItemSlotItem>()->button->onClick.Invoke();
  p.tw.Step();
  EXPECT_EQ(p.Popups(), std::vector<std::string>{"ItemInfoPopup"});
}

TEST(TeleportPanel, ADifficultysRewardSelectsItAndShowsTheReward) {
  Portal p;
  p.db->userData.mapData.push_back({kCaveEasy});
  TeleportUI* panel = p.Open();
  panel->ClickTab(1);
  const auto& slots = panel->dungeonSlots();
  EXPECT_EQ(KeyOf(slots[2]->dungeonDifficultyText), "Difficulty_Hard");
  EXPECT_TRUE(Active(slots[0]->reward.get())) << "the reached difficulty shows its reward";
  EXPECT_FALSE(Active(slots[2]->reward.get())) << "a locked one does not";
  // Invokes the button's handler directly, so neither layout nor pointer position matters.
  slots[0]->reward->button->onClick.Invoke();
  p.tw.Step();
  EXPECT_EQ(panel->selectStage, 0);
  EXPECT_EQ(p.Popups(), std::vector<std::string>{"ItemInfoPopup"});
  // The reward of a locked difficulty is hidden and cannot be pressed, so the handler is called
  // directly. It must move the selection to that slot all the same.
  panel->ClickDungeonReward(2);
  EXPECT_EQ(panel->selectStage, 2);
  EXPECT_TRUE(Active(slots[2]->focus));
  EXPECT_FALSE(Active(slots[0]->focus));
}

TEST(TeleportPanel, ATabWithoutAreasShowsEmptyPanesAndNoMove) {
  Portal p;
  auto& maps = p.db->Maps.Entities;
  // Removes the three crypt maps before the panel opens, which leaves the second tab with no area
  // at all.
  maps.erase(std::remove_if(maps.begin(), maps.end(), [](const MapEntity& m) { return m.Type == "Dungeon"; }),
             maps.end());
  TeleportUI* panel = p.Open();
  panel->ClickTab(1);
  EXPECT_EQ(Portal::ShownRows(*panel), 0);
  EXPECT_FALSE(Active(panel->field));
  EXPECT_FALSE(Active(panel->wholeField));
  EXPECT_FALSE(Active(panel->dungeon));
  EXPECT_FALSE(panel->moveButton->interactable);
  // With no area there is no stage to look up, and the call must return without requesting a
  // scene.
  panel->ClickMove();
  EXPECT_FALSE(p.tw.world().sceneLoadPending());
}

}  // namespace

namespace {

// Checks each limit from both sides where it has two: 86399 seconds pass and 86400 do not, five
// stages pass and six do not. The unchanged pack must report nothing first, so that a problem
// found later belongs to the case's own change.
TEST(TravelContent, AreasFitThePanelsSlotsAndTheCountdownADay) {
  auto base = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(kPack, *base).empty());
  ASSERT_TRUE(CheckTravelContent(*base).empty());
  auto refreshTime = [](MasterTables& t, int seconds) {
    for (auto& c : t.GameConstants.Entities)
      if (c.Name == "MissionRefreshTime") c.Value = seconds;
  };
  auto add = [](MasterTables& t, int count, const char* area, const char* type, bool teleportable = true) {
    for (int i = 0; i < count; ++i) {
      // Ids start at 500 plus the current row count and grow with the list, so the added maps
      // never share an id: with 10 rows present they get 510, 511 and so on.
      MapEntity m = Map(500 + static_cast<int>(t.Maps.Entities.size()), "Extra", area, type, 1, teleportable);
      // A boss and a first monster are set whatever the type, so a whole-field case reports only
      // the rule it is about.
      m.Boss = "Slime";
      m.Monster0 = "Slime";
      t.Maps.Entities.push_back(m);
    }
  };
  struct Case {
    const char* name;
    std::function<void(MasterTables&)> change;
    const char* problem;  // null: sound
  } cases[] = {
      {"a day less a second", [&](MasterTables& t) { refreshTime(t, 86'399); }, nullptr},
      {"a whole day", [&](MasterTables& t) { refreshTime(t, 86'400); },
       "column Value: MissionRefreshTime must be from 0 to 86399 seconds, found 86400"},
      {"five stages", [&](MasterTables& t) { add(t, 5, "Ridge", "Field"); }, nullptr},
      {"six stages", [&](MasterTables& t) { add(t, 6, "Ridge", "Field"); },
       "\"Ridge\" has 6 maps; a field area holds at most StageMaxCount maps (5)"},
      {"six maps the portal does not serve", [&](MasterTables& t) { add(t, 6, "Ridge", "Field", false); }, nullptr},
      {"a fourth difficulty", [&](MasterTables& t) { add(t, 1, "SlimeCave", "Dungeon"); },
       "\"SlimeCave\" has 4 maps; a dungeon area holds one map per difficulty (3)"},
      {"two boss maps", [&](MasterTables& t) { add(t, 2, "Peak", "WholeField"); },
       "\"Peak\" has 2 maps; a whole-field area holds one map (1)"},
      {"a boss area without its boss",
       [&](MasterTables& t) {
         // Adds one complete map, then empties the boss of that last row, which leaves the missing
         // boss as the sole problem.
         add(t, 1, "Peak", "WholeField");
         t.Maps.Entities.back().Boss.clear();
       },
       "column Boss: the drop preview of a whole-field area needs its boss and its first monster"},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so no change reaches the next one.
    auto tables = std::make_unique<MasterTables>(*base);
    c.change(*tables);
    const auto problems = CheckTravelContent(*tables);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    // Stops the test on any other count, which also protects the access to the first element
    // below.
    ASSERT_EQ(problems.size(), 1u) << c.name;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
  }
}

}  // namespace

// Proves that an area name without a text is reported, by removing one text from a copy. The texts
// are checked before the removal as well, so the single problem afterwards must come from the
// missing Volcano entry.
TEST(TravelContent, EveryAreaThePortalServesHasAName) {
  const std::string assets = platform::AssetsFolder::Current();
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(assets + "/tables", *tables).empty());
  platform::TempFolder strings;
  // copy_file does not create parent folders, so the subfolder has to exist first.
  std::filesystem::create_directories(strings / "tables");
  std::filesystem::copy_file(assets + "/strings/locales.json", strings / "locales.json");
  for (const char* t : {"LocalizationStringTable", "ItemName", "RuneName", "MonsterName"})
    std::filesystem::copy_file(assets + "/strings/tables/" + t + ".json", strings / ("tables/" + std::string(t) + ".json"));
  ASSERT_TRUE(CheckTexts(*tables, strings.str()).empty());
  const std::string file = strings / "tables/LocalizationStringTable.json";
  auto j = nlohmann::json::parse(*platform::Files::Current().ReadAllText(file));
  j.erase("Volcano");
  ASSERT_TRUE(platform::Files::Current().Write(file, j.dump()));
  const auto problems = CheckTexts(*tables, strings.str());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("column Area: no text Volcano in string table LocalizationStringTable"),
            std::string::npos)
      << problems[0];
}
