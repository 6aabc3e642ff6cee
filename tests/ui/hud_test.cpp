/*
 * Tests the in-game HUD by loading scene "Main" from the fixture pack and then calling UIManager
 * or tapping widgets by path. The Hud fixture sets the network state and the language, loads the
 * scene and empties the sound and log records, so a test sees just what it causes itself. Checks
 * read label texts, live children of the panel, popup and log holders, recorded sounds and log
 * lines. Changes such as destroyed objects, scene loads and language switches are followed by a
 * step before their result is read.
 */
#include "ui/hud/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "platform/reachability.h"
#include "progression/quest_manager.h"
#include "support/game_fixture.h"
#include "ui/hud/menu_ui.h"
#include "ui/panels/panel_kinds.h"
#include "ui/popup_manager.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/start_scene.h"

using engine::GameObject;
using engine::Text;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
constexpr int kKorean = 0, kEnglish = 1;

GameObject* Find(const std::string& path) { return GameObject::Find(path); }
std::string TextOf(const engine::Ref<Text>& t) { return t ? t->text : "<none>"; }

// Scene "Main" in the town of the fixtures' pack, offline or online.
struct Hud : testing_support::GameFixture {
  ui_test::Pointer ptr{tw};
  Hud() : GameFixture(kPack) {
    // Network state and language are set before the scene is built, and the records are cleared
    // after it, so sounds and lines of the build do not count.
    SetOnline(true);
    SetLanguage(kEnglish);
    LoadMain();
    Sounds().ClearLog();
    tw.ClearLogs();
  }
  // The lister is global and would otherwise stay in place for the next test.
  ~Hud() { platform::SetInterfaceLister(nullptr); }
  static void SetOnline(bool online) {
    platform::SetInterfaceLister([online] {
      std::vector<platform::NetworkInterface> list;
      // Offline is an empty list of interfaces, not a missing one: the optional holds a value in
      // both cases.
      if (online) list.push_back({"eth0", true, true, false, true});
      return std::optional(list);
    });
  }
  UIManager* ui() { return UIManager::instance(); }
  // Runs one frame after the click. The fatal assertion leaves just this helper, so the calling
  // test goes on after a failed tap.
  void Tap(const std::string& path) {
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    ptr.Click(engine::RectOf(go)->canvasRect().center());
    tw.Step();
  }
  // Destroyed objects can still hang below their parent until the frame ends, so they are filtered
  // out and a test can count right after a removal.
  std::vector<GameObject*> Live(GameObject* holder) {
    std::vector<GameObject*> out;
    for (auto* t : holder->transform()->children())
      if (engine::IsAlive(t->gameObject())) out.push_back(t->gameObject());
    return out;
  }
  std::vector<GameObject*> LogLines() { return Live(ui()->logContents.get()); }
  std::vector<std::string> Panels() {
    std::vector<std::string> out;
    for (auto* p : Live(ui()->panelHolder.get())) out.push_back(p->name);
    return out;
  }
  std::vector<std::string> Popups() {
    std::vector<std::string> out;
    for (auto* p : Live(Find("PopupHolder"))) out.push_back(p->name);
    return out;
  }
};

// Checks the bars in three stages: ShowBar with chosen numbers, the hero's own values, and
// experience through the level table.
TEST(HudBars, TheMaximumComesFirstAndTheTextsReadAsShown) {
  Hud h;
  UIManager* ui = h.ui();
  ASSERT_NE(ui, nullptr);
  engine::Slider* bar = ui->healthBar.get();
  struct Case {
    int startMax, startValue, value, maximum;
    const char* text;
  } cases[] = {
      {120, 120, 37, 120, "37 / 120"},
      {100, 100, 150, 200, "150 / 200"},  // the value is above the old maximum
      {200, 150, 80, 90, "80 / 90"},
  };
  for (const Case& c : cases) {
    // The bar starts from an older state on purpose. Going from 100 / 100 to 150 / 200, a value
    // set before the new maximum would be held at 100; going from 200 down to 90, the maximum has
    // to shrink as well.
    bar->SetMaxValue(c.startMax);
    bar->SetValueWithoutNotify(c.startValue);
    ShowBar(bar, ui->healthText.get(), c.value, c.maximum);
    EXPECT_EQ(bar->maxValue(), c.maximum) << c.text;
    EXPECT_EQ(bar->value(), c.value) << c.text;
    EXPECT_EQ(TextOf(ui->healthText), c.text);
  }
  EXPECT_FALSE(bar->interactable) << "a HUD bar takes no drags";

  // Through the hero: its current values against its maximums.
  Player* hero = MainScene::instance()->player.get();
  ASSERT_NE(hero, nullptr);
  // startHealth and startMana act as the maximums here, while health(37) and mana(0) set the
  // current values, so the labels read 37 / 120 and 0 / 40.
  hero->startHealth = 120;
  hero->health(37);
  hero->startMana = 40;
  hero->mana(0);
  ui->UpdateHealthBar();
  ui->UpdateManaBar();
  EXPECT_EQ(TextOf(ui->healthText), "37 / 120");
  EXPECT_EQ(ui->healthBar->maxValue(), 120);
  EXPECT_EQ(TextOf(ui->manaText), "0 / 40");

  struct Exp {
    int exp, max;
    const char* text;
  } exps[] = {
      {50, 200, "Exp 25.00%"}, {1, 3, "Exp 33.33%"}, {2, 3, "Exp 66.67%"}, {0, 0, "Exp 0.00%"}, {7, 0, "Exp 0.00%"}};
  // Two decimals, rounded: 2 of 3 is 66.67. A maximum of 0 gives 0.00% instead of a division by
  // zero.
  for (const Exp& e : exps) EXPECT_EQ(ExpPercentText(e.exp, e.max), e.text);

  // Through the tables: level 1 needs 100 in the pack; a level without a row reads 0% and is logged.
  h.db->userData.Exp = 25;
  ui->UpdateExpBar();
  EXPECT_EQ(TextOf(ui->expText), "Exp 25.00%");
  EXPECT_EQ(ui->expBar->maxValue(), 100);
  EXPECT_EQ(ui->expBar->value(), 25);
  MainScene::instance()->player->level = 999;
  ui->UpdateExpBar();
  EXPECT_EQ(TextOf(ui->expText), "Exp 0.00%");
  EXPECT_TRUE(h.tw.LoggedContaining("no positive MaxExp for level 999"));
}

TEST(HudTexts, PurseLevelAndTheMapNameFollowTheLanguage) {
  Hud h;
  UIManager* ui = h.ui();
  EXPECT_EQ(TextOf(ui->mapNameText), "Quillmoor");
  h.SetLanguage(kKorean);
  // The map name follows the language by itself after a frame, without a call to an update method.
  h.tw.Step();
  EXPECT_EQ(TextOf(ui->mapNameText), "퀼무어");
  // Seven digits show that the purse is written without group separators.
  h.db->userData.Gold = 1234567;
  h.db->userData.Gem = 0;
  MainScene::instance()->player->level = 12;
  ui->UpdateGold();
  ui->UpdateGem();
  ui->UpdateLevel();
  EXPECT_EQ(TextOf(ui->goldText), "1234567");
  EXPECT_EQ(TextOf(ui->gemText), "0");
  EXPECT_EQ(TextOf(ui->levelText), "12");
  ui->UpdateDungeonTimer("04:09");
  EXPECT_EQ(TextOf(ui->dungeonTimerText), "04:09");

  // The quest tracker shows while a quest is in progress.
  QuestManager::Instance()->inProgressQuest.clear();
  ui->UpdateQuestNavigationUI();
  EXPECT_FALSE(ui->questNavigation->activeSelf());
  // One quest id in the list is enough to show the tracker; the update call is needed, since
  // changing the list alone is not what the test relies on.
  QuestManager::Instance()->inProgressQuest = {3};
  ui->UpdateQuestNavigationUI();
  EXPECT_TRUE(ui->questNavigation->activeSelf());
}

// The tracker needs both a generation time and a mission in progress, and it names the monster and
// map through the tables.
TEST(HudMissionTracker, ShowsTheFirstOngoingMissionOfAGeneratedBoard) {
  Hud h;
  UIManager* ui = h.ui();
  MonsterEntity slime;
  slime.Id = 5;
  slime.StringId = "GreenSlime";
  // Missions refer to monster 5 and map 40 by id, so rows with these ids are added before the
  // first update.
  h.db->Monsters.Entities.push_back(slime);
  MapEntity meadow;
  meadow.Id = 40;
  meadow.StringId = "Meadow1";
  h.db->Maps.Entities.push_back(meadow);
  // State 1 is the one the tracker shows; 0 and 2 are passed over. With two missions in state 1
  // the first in the list wins, so the text ends in 3/10 and not 7/9.
  auto mission = [](int state, int value, int goal) {
    MissionData m;
    m.State = state;
    m.MapId = 40;
    m.MonsterId = 5;
    m.Value = value;
    m.Goal = goal;
    return m;
  };
  struct Case {
    const char* name;
    std::string generated;
    std::vector<MissionData> missions;
    const char* shown;  // null: hidden
  } cases[] = {
      {"never generated", "", {mission(1, 3, 10)}, nullptr},
      {"none ongoing", "638000000000000000", {mission(0, 0, 10), mission(2, 10, 10)}, nullptr},
      {"two ongoing",
       "638000000000000000",
       {mission(0, 0, 5), mission(1, 3, 10), mission(1, 7, 9)},
       "Green Slime 3/10"},
  };
  for (const Case& c : cases) {
    // An empty time hides the tracker even when the list holds a mission in state 1, which the
    // first case checks.
    h.db->userData.MissionGenerateTime = c.generated;
    h.db->userData.missionData = c.missions;
    ui->UpdateMissionInfoUI();
    h.tw.Step();
    EXPECT_EQ(ui->missionInfo->activeSelf(), c.shown != nullptr) << c.name;
    // The labels are compared just for cases that show the tracker; a hidden one may keep old
    // text.
    if (c.shown) {
      EXPECT_EQ(TextOf(ui->missionTarget), c.shown) << c.name;
      EXPECT_EQ(TextOf(ui->missionMap), "Dewdrop Field") << c.name;
    }
  }
}

TEST(HudLog, KeepsAHundredLiveLinesForFiveSecondsInEveryLanguage) {
  Hud h;
  UIManager* ui = h.ui();
  // Amounts 0 to 100 make 101 lines, so "+0 Gold" is dropped at the cap. The three gem lines then
  // push out +1, +2 and +3, which leaves "+4 Gold" in front.
  for (int i = 0; i < 101; ++i) ui->CreateGoldLog(i);
  EXPECT_EQ(h.LogLines().size(), 100u);
  // At the cap, lines added in one frame each remove a different, live line.
  for (int i = 0; i < 3; ++i) ui->CreateGemLog(1);
  EXPECT_EQ(h.LogLines().size(), 100u);
  h.tw.Step();
  // Counts all children, not just live ones: after a frame the removed lines are really gone from
  // the holder.
  EXPECT_EQ(ui->logContents->transform()->childCount(), 100);
  EXPECT_EQ(h.LogLines().front()->GetComponentInChildren<Text>()->text, "+4 Gold") << "the oldest went first";

  ItemEntity potion;
  potion.Id = 77;
  potion.StringId = "SmallRedPotion";
  h.db->Items.Entities.push_back(potion);
  // Longer than a line's five seconds, so the holder is empty before the lines of each language
  // are counted.
  h.tw.StepSeconds(5.1);
  EXPECT_TRUE(h.LogLines().empty());
  struct Case {
    int locale;
    const char* item;
    const char* gold;
  } cases[] = {{kEnglish, "Small Red Potion x3", "+20 Gold"}, {kKorean, "빨간 물약(소) 3개", "+20 골드"}};
  for (const Case& c : cases) {
    h.SetLanguage(c.locale);
    ui->CreateItemLog(77, 3);
    ui->CreateGoldLog(20);
    h.tw.Step();
    auto lines = h.LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetComponentInChildren<Text>()->text, c.item);
    EXPECT_EQ(lines[1]->GetComponentInChildren<Text>()->text, c.gold);
    // One frame has already run, so the lines are about 4.92 seconds old here and still shown; 0.2
    // seconds more takes them past five.
    h.tw.StepSeconds(4.9);
    EXPECT_EQ(h.LogLines().size(), 2u) << "five seconds from the line's start";
    h.tw.StepSeconds(0.2);
    EXPECT_TRUE(h.LogLines().empty());
  }
  EXPECT_TRUE(h.tw.Logged("CreateItemLog : 77"));
}

// A stand-in for the forge and shop panels: notes its kind when it first runs.
struct KindProbe : engine::Component, CraftPanelKind, ShopPanelKind {
  // Static because the panels are created by templates and the test has no pointer to them. It
  // keeps growing across cases until it is cleared.
  static inline std::vector<std::string> started;
  // The kinds are read in Start, so an opener has to set them before the new panel's first frame.
  void Start() override { started.push_back(EnumNameString(craftType) + "/" + EnumNameString(shopType)); }
};

// Runs the openers one by one against a table of expected sounds, popups, panels and log line.
TEST(HudOpeners, SoundsPopupsAndKindsByTheTable) {
  Hud h;
  // The forge and shop panels are replaced by probes under the same template names. The captured
  // name points to a string literal, so it stays valid after the loop.
  for (const char* name : {"CraftUI", "ShopUI"})
    h.tw.world().RegisterTemplate(std::string(UIManager::kPanelFolder) + name, [name](engine::Transform* parent) {
      GameObject* go = engine::CreateUIObject(name, parent);
      go->AddComponent<KindProbe>();
      return go;
    });
  // The three lists are compared whole and in order, so an empty list demands that nothing was
  // played or opened. A null logged means the log is not checked.
  struct Case {
    const char* name;
    bool online;
    std::function<void(UIManager&)> open;
    std::vector<std::string> sounds, popups, panels;
    const char* logged;
  } cases[] = {
      {"shop offline", false, [](UIManager& ui) { ui.ShowPremiumShopUI(); }, {}, {"NetworkErrorPopup"}, {}, nullptr},
      {"shop without ads",
       true,
       [](UIManager& ui) { ui.ShowPremiumShopUI(); },
       {},
       {"NetworkErrorPopup"},
       {},
       "Premium shop: the advertising service is not initialised"},
      {"mail offline", false, [](UIManager& ui) { ui.ShowPostUI(); }, {}, {"NetworkErrorPopup"}, {}, nullptr},
      {"mailbox facility offline",
       false,
       [](UIManager& ui) { ui.ShowFacilityUI(NPCType::Mailbox); },
       {"Open"},
       {},
       {},
       "NPC : Mailbox"},
      {"forge",
       true,
       [](UIManager& ui) { ui.ShowFacilityUI(NPCType::Forge); },
       {"Open"},
       {},
       {"CraftUI Backdrop", "CraftUI"},
       "NPC : Forge"},
      {"gear shop",
       true,
       [](UIManager& ui) { ui.ShowFacilityUI(NPCType::GearShop); },
       {"Open"},
       {},
       {"ShopUI Backdrop", "ShopUI"},
       "NPC : GearShop"},
      {"menu panel without a template",
       true,
       [](UIManager& ui) { ui.ShowMagicUI(); },
       {},
       {},
       {},
       "No template Prefabs/UI/Panels/MagicUI: the panel is not opened"},
      {"the bag", true, [](UIManager& ui) { ui.ShowInventoryUI(); }, {"Select", "Open"}, {},
       {"InventoryUI Backdrop", "InventoryUI"}, nullptr},
      {"pets", true, [](UIManager& ui) { ui.ShowPetUI(); }, {"Open"}, {}, {"PetUI Backdrop", "PetUI"}, nullptr},
      {"direct facility opener", true, [](UIManager& ui) { ui.ShowWarehouseUI(); }, {}, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    Hud::SetOnline(c.online);
    // Panels and popups of the previous case are destroyed and a frame is run before the records
    // are cleared, so nothing their removal plays or logs is counted for this case.
    for (auto* p : h.Live(h.ui()->panelHolder.get())) engine::Destroy(p);
    for (auto* p : h.Live(Find("PopupHolder"))) engine::Destroy(p);
    h.tw.Step();
    h.Sounds().ClearLog();
    h.tw.ClearLogs();
    c.open(*h.ui());
    h.tw.Step();
    EXPECT_EQ(h.SoundsPlayed(), c.sounds) << c.name;
    EXPECT_EQ(h.Popups(), c.popups) << c.name;
    EXPECT_EQ(h.Panels(), c.panels) << c.name;
    if (c.logged) EXPECT_TRUE(h.tw.Logged(c.logged)) << c.name;
  }
  // An opener sets only the kind that belongs to its panel, and the other keeps its default: the
  // forge reads GeneralShop as its shop, and the gear shop reads Forge as its craft.
  EXPECT_EQ(KindProbe::started, (std::vector<std::string>{"Forge/GeneralShop", "Forge/GearShop"}));
  KindProbe::started.clear();
  // Opened directly with a kind other than the default, to show that the argument reaches the
  // panel.
  h.ui()->ShowCraftUI(CraftType::Alchemy);
  h.tw.Step();
  EXPECT_EQ(KindProbe::started, (std::vector<std::string>{"Alchemy/GeneralShop"}));
}

// Follows the menu from collapsed to expanded, then checks the order of click and opening sounds
// and how two panels close.
TEST(HudMenu, StartsCollapsedAndEveryButtonClicksBeforeItOpens) {
  Hud h;
  // Counts the direct children of the menu that are switched on; a missing menu counts as 0.
  auto shown = [&] {
    GameObject* menu = Find("Menu");
    int n = 0;
    if (menu)
      for (auto* t : menu->transform()->children()) n += t->gameObject()->activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 2);
  EXPECT_TRUE(Find("MenuExpand"));
  // Find does not return switched-off objects, so a null result here means the button is hidden,
  // not that it was never built.
  EXPECT_FALSE(Find("MenuClose"));
  h.Tap("MenuExpand");
  EXPECT_EQ(shown(), 10);
  EXPECT_FALSE(Find("MenuExpand"));
  EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{"Select"});

  Hud::SetOnline(false);
  h.Sounds().ClearLog();
  h.Tap("Canvas/HUD/Menu/MenuShop");
  EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{"Select"}) << "offline: the click only";
  EXPECT_EQ(h.Popups(), std::vector<std::string>{"NetworkErrorPopup"});
  // The popup is removed and a frame is run, so it cannot lie over the menu button tapped next.
  for (auto* p : h.Live(Find("PopupHolder"))) engine::Destroy(p);
  h.tw.Step();

  h.Sounds().ClearLog();
  h.Tap("Canvas/HUD/Menu/MenuPet");
  // The button's own click is heard first, then the panel's opening sound; offline, the shop above
  // stopped after the click.
  EXPECT_EQ(h.SoundsPlayed(), (std::vector<std::string>{"Select", "Open"}));
  h.Sounds().ClearLog();
  h.Tap("Canvas/PanelHolder/PetUI/Window/CloseButton");
  // Panels also lists backdrops, so an empty result shows that both are gone.
  EXPECT_TRUE(h.Panels().empty()) << "the backdrop goes with its panel";
  EXPECT_TRUE(h.SoundsPlayed().empty()) << "the pet panel closes silently";

  h.Tap("Canvas/HUD/Menu/MenuQuest");
  h.Sounds().ClearLog();
  h.Tap("Canvas/PanelHolder/QuestUI/Window/CloseButton");
  EXPECT_TRUE(h.Panels().empty());
  // Unlike the pet panel, the quest panel plays a sound when it closes.
  EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{"Select"});

  // A new load starts collapsed again.
  h.LoadMain();
  EXPECT_EQ(shown(), 2);
}

// Opening the same panel twice stacks two copies, and the backdrop of the second must cover the
// first.
TEST(HudPanels, ANewerCopyKeepsTapsFromTheOlderOne) {
  Hud h;
  int clicks[2] = {0, 0};
  int made = 0;
  h.tw.world().RegisterTemplate(std::string(UIManager::kPanelFolder) + "InventoryUI", [&](engine::Transform* parent) {
    // Two small panels side by side, so the older one is not covered by the newer.
    const int index = made++;
    GameObject* go = engine::CreateUIObject("InventoryUI", parent);
    // The two copies are 240 apart and 100 wide, so they cannot overlap, and what takes the second
    // tap can only be a backdrop.
    engine::RectOf(go)->Place({0.5f, 0.5f}, {index == 0 ? -120.f : 120.f, 0}, {100, 40});
    go->AddComponent<engine::Image>();
    auto* b = go->AddComponent<engine::Button>();
    b->onClick.AddListener([&clicks, index] { ++clicks[index]; });
    return go;
  });
  h.ui()->ShowInventoryUI();
  h.tw.Step();
  // A backdrop is placed before its panel in the holder, so the last live child is the panel
  // itself.
  GameObject* older = h.Live(h.ui()->panelHolder.get()).back();
  h.ptr.Click(engine::RectOf(older)->canvasRect().center());
  h.tw.Step();
  // The first tap proves that the older copy does react while nothing lies over it; without it the
  // later check would prove little.
  EXPECT_EQ(clicks[0], 1);
  h.ui()->ShowInventoryUI();
  h.tw.Step();
  h.ptr.Click(engine::RectOf(older)->canvasRect().center());
  h.tw.Step();
  EXPECT_EQ(clicks[0], 1) << "the newer panel's backdrop took the tap";
  // Two panels and two backdrops: the older copy stays open below the newer one.
  EXPECT_EQ(h.Panels().size(), 4u);
}

// The game manager outlives a map change, while the HUD is built anew, so amounts must go to the
// current HUD and not to the first one.
TEST(HudAcrossLoads, ThePurseReachesTheHudOfTheCurrentMap) {
  Hud h;
  UIManager* first = h.ui();
  h.gm->AddGold(5);
  EXPECT_EQ(TextOf(first->goldText), "5");
  EXPECT_EQ(h.LogLines().size(), 1u);
  // The map changed to is the current one, which still builds the scene again.
  MainScene::instance()->ChangeCurrentMap(h.db->currentMap(), true);
  h.tw.Step(3);
  UIManager* second = h.ui();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(engine::Ref<UIManager>(second), engine::Ref<UIManager>(nullptr));
  h.gm->AddGold(7);
  h.gm->AddGem(2);
  // The purse is carried over: 5 + 7 makes 12, and taking 10 away below leaves 2.
  EXPECT_EQ(TextOf(second->goldText), "12");
  EXPECT_EQ(TextOf(second->gemText), "2");
  // The new log holds the gold and gem lines added since the change; the line from before it is
  // not carried over.
  EXPECT_EQ(h.LogLines().size(), 2u);
  h.gm->SubtractGold(10);
  EXPECT_EQ(TextOf(second->goldText), "2");
}

// Leaves for the character screen and returns, checking that a save requested there is written on
// the way back.
TEST(HudRestart, TheCharacterScreenLeadsBackAfterWritingPendingChanges) {
  Hud h;
  // The restart button is switched off while the menu is collapsed, so the menu is expanded first.
  h.Tap("MenuExpand");
  h.Tap("Canvas/HUD/Menu/MenuRestart");
  h.tw.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "CharacterSlot");
  h.db->userData.Gold = 99;
  h.db->RequestSaveUserData();
  // Counted after the request, so the one extra write below must come from going back and not from
  // the request itself.
  const int before = h.MainSaves();
  h.Tap("BackToGame");
  h.tw.Step(2);
  EXPECT_EQ(h.MainSaves(), before + 1);
  // The flag must be down after the write, or the same data would still count as pending.
  EXPECT_FALSE(h.db->userDataDirty);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Main");
  EXPECT_NE(UIManager::instance(), nullptr);
}

}  // namespace

namespace {

// Checks where the quick-slot bar is placed and that the scene refers to it, then loads again with
// a template that makes nothing.
TEST(HudQuickSlots, TheBarTakesItsPlaceAndTheSceneKnowsIt) {
  testing_support::GameFixture g(kPack);
  g.LoadMain();
  QuickSlotUI* bar = MainScene::instance()->quickSlot.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->transform()->parent()->gameObject()->name, "QuickSlot");
  // Registering under the same name replaces the game's template, and the next load calls this
  // one, which returns null. The load must still finish, and the scene's reference must be empty
  // instead of keeping the old bar.
  g.tw.world().RegisterTemplate(QuickSlotUI::kTemplate, [](engine::Transform*) -> GameObject* { return nullptr; });
  g.LoadMain();
  EXPECT_FALSE(MainScene::instance()->quickSlot) << "no bar when its template makes none";
}

}  // namespace
