/*
 * Tests of the mission board panel, run inside a loaded "Main" scene over a small fixture pack.
 * Each test builds a Board fixture, which fixes the clock, loads the scene and fills in player
 * data, then plants a board of missions and opens the panel. Actions go in as simulated taps or
 * direct calls to the panel's click methods, and where a question comes up the test must answer it
 * before the change takes place. Results are read back from the widgets, the live user data, the
 * log and the save on disk. The order matters: missions are planted before the panel opens, and
 * data changed behind an open panel shows after its next UpdateUI.
 */
#include "progression/mission_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "progression/travel_panels.h"
#include "data/record_json.h"
#include "data/secure_save.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_ui_templates.h"
#include "ui/popups/select_popup.h"
#include "ui/widgets/item_slot_item.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

using engine::GameObject;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
constexpr int kEnglish = 1, kKorean = 0;
constexpr int kMeadow = 2;  // the pack's one field map ("Meadow")
constexpr int kSlime = 5, kPotion = 3, kSword = 1;
constexpr int kRefreshTime = 3600, kResetCost = 10;  // the pack's constants
// The values of MissionData.State. kComplete means the reward has been claimed, not merely that
// the goal was reached: a mission at 10 of 10 stays kOngoing until its claim succeeds.
constexpr int kStandby = 0, kOngoing = 1, kComplete = 2;

// Builds a mission on the fixture's one map and monster, so a test states just what it varies. For
// RewardType::Item the target is the item's id and the amount how many are granted; for Currency
// the target picks the currency, target 1 being gems.
MissionData Mission(int state, int value, int goal, RewardType type = RewardType::Currency, int target = 0,
                    int amount = 50) {
  MissionData m;
  m.State = state;
  m.MapId = kMeadow;
  m.MonsterId = kSlime;
  m.Goal = goal;
  m.Value = value;
  m.RewardType = static_cast<int>(type);
  m.RewardTarget = target;
  m.RewardValue = amount;
  return m;
}

// A missing reference counts as not shown, so EXPECT_FALSE(Shown(x)) also passes when x was never
// bound. activeSelf is the object's own flag and says nothing about a hidden parent.
bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }
// The marker for a missing label differs from "", so a test that expects an empty text cannot pass
// on an absent widget.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

// Scene "Main" in the town of the fixtures' pack, a device clock the test
// moves, the board's templates, and a monster with a name in the strings.
struct Board : testing_support::GameFixture {
  ui_test::Pointer ptr{tw};
  // A fixed start instead of the machine's clock, held in ticks, so countdown texts come out the
  // same on every run.
  std::int64_t now = DateTime::FromUnixSeconds(1'780'315'200).ticks;

  Board() : GameFixture(kPack) {
    // The source reads the member at each call, so a test moves the device clock just by changing
    // `now`. The lambda holds `this`, which is why the destructor has to take it out again.
    DateTime::SetUtcNowSource([this] { return now; });
    RegisterItemUiTemplates(tw.world());
    // The check keeps the slot template from being registered a second time if it is already
    // there.
    if (!tw.world().HasTemplate(ItemSlotItem::kTemplate))
      tw.world().RegisterTemplate(ItemSlotItem::kTemplate, BuildItemSlotItem);
    RegisterTravelPanels(tw.world());
    SetLanguage(kEnglish);
    LoadMain();
    // A hero who can carry what the panel grants.
    MainScene::instance()->player->carableWeight = 100;
    MonsterEntity slime;
    slime.Id = kSlime;
    slime.StringId = "GreenSlime";
    db->Monsters.Entities.push_back(slime);
    db->userData.mapData = {{kMeadow}};
    db->userData.Gold = 100;
    db->userData.Gem = 20;
    // Sounds, file records and logs are cleared last, so that what the setup caused is not
    // mistaken for the work of the test.
    Sounds().ClearLog();
    files->Clear();
    tw.ClearLogs();
  }
  // Without this the global clock source would go on calling into a destroyed Board once the test
  // has ended.
  ~Board() { DateTime::SetUtcNowSource(nullptr); }

  // A board made `age` seconds ago, on disk too.
  void SetBoard(std::vector<MissionData> missions, int age = 0) {
    db->userData.missionData = std::move(missions);
    // The stored time is the moment the board was made, so 3600 - age seconds are left. A negative
    // age dates the board in the future. The commit that follows puts memory and disk in step,
    // which lets a test compare the two even after an action that changes nothing.
    db->userData.MissionGenerateTime = db->GameNow().AddSeconds(-age).Encode();
    EXPECT_TRUE(db->CommitUserData(SaveMode::Now));
  }
  MissionUI* Open() {
    UIManager::instance()->ShowMissionUI();
    tw.Step();
    // The frame stepped before this lets the panel come up. A null return means no panel was
    // found, which some tests assert on before using it.
    auto panels = engine::FindObjectsOfType<MissionUI>();
    return panels.empty() ? nullptr : panels.back();
  }
  // Game time and the device clock move together.
  void Wait(double seconds) {
    // The clock jumps the whole span first and the frames run afterwards, so each redraw during
    // the wait already sees the final time.
    now += static_cast<std::int64_t>(seconds * DateTime::kTicksPerSecond);
    tw.StepSeconds(seconds);
  }
  std::vector<std::string> Popups() {
    std::vector<std::string> out;
    // Names come in child order under the holder, so a comparison with a list checks the order of
    // the popups as well as which are up.
    for (auto* t : GameObject::Find("PopupHolder")->transform()->children())
      if (engine::IsAlive(t->gameObject())) out.push_back(t->gameObject()->name);
    return out;
  }
  // Answers the question that is up; false when none is.
  bool Yes() {
    for (SelectPopup* q : engine::FindObjectsOfType<SelectPopup>())
      if (!q->closing()) {
        // Popups on their way out are skipped, so a question already answered is not answered
        // twice. The step after the answer lets its effects reach the panel before the test looks.
        q->OnYes();
        tw.Step();
        return true;
      }
    return false;
  }
  void Tap(engine::Component* widget) {
    // Clicks the centre of the widget's rectangle through the simulated pointer, unlike the tests
    // that call the panel's click methods directly.
    ptr.Click(engine::RectOf(widget)->canvasRect().center());
    tw.Step();
  }
  const MissionData& At(int i) { return db->userData.missionData[static_cast<size_t>(i)]; }
  // The board as the main save on disk holds it (other systems of the town
  // write too, so the file is read rather than its writes counted).
  std::string SavedBoard() {
    std::optional<std::string> payload;
    bool migrated = false;
    UserData saved;
    // The payload is dereferenced only once the read reports Loaded, because || stops at the first
    // true operand. On failure the marker can't equal BoardNow(), which yields JSON lines or, for
    // an empty board, an empty string.
    if (SecureSave::Read(db->userDataFilePath, payload, migrated) != SecureSave::LoadResult::Loaded ||
        !FromJson(*payload, saved))
      return "<unreadable>";
    return Text(saved.missionData);
  }
  std::string BoardNow() { return Text(db->userData.missionData); }
  static std::string Text(const std::vector<MissionData>& board) {
    std::string out;
    for (const MissionData& m : board) out += ToJson(m) + "\n";
    return out;
  }
};

TEST(MissionBoard, TheFirstOpeningMakesABoardAndItsRowsOnce) {
  Board b;
  // Both the list and its date are emptied, the state of a player who has never had a board.
  b.db->userData.missionData.clear();
  b.db->userData.MissionGenerateTime.clear();
  MissionUI* panel = b.Open();
  ASSERT_NE(panel, nullptr);
  // One field map and one Easy row without a quest: one mission, in rows for every mission a board can hold.
  ASSERT_EQ(b.db->userData.missionData.size(), 1u);
  EXPECT_EQ(b.At(0).MapId, kMeadow);
  EXPECT_EQ(panel->rowCount(), 9) << "three difficulties of three missions";
  EXPECT_TRUE(panel->row(0)->gameObject()->activeSelf());
  for (int i = 1; i < panel->rowCount(); ++i) EXPECT_FALSE(panel->row(i)->gameObject()->activeSelf()) << i;
  EXPECT_FALSE(Shown(panel->emptyMission));
  EXPECT_TRUE(Shown(panel->timer));
  EXPECT_EQ(TextOf(panel->resetTime), "01:00:00");
  EXPECT_TRUE(DateTime::Decode(b.db->userData.MissionGenerateTime).has_value());

  // A refill after the board shrank hides the rows past it; one that grows shows them again.
  b.db->userData.missionData.push_back(Mission(kStandby, 0, 10));
  // The list was changed behind the panel's back, so the redraw is asked for by hand.
  panel->UpdateUI();
  EXPECT_TRUE(panel->row(1)->gameObject()->activeSelf());
  b.db->userData.missionData.resize(1);
  panel->UpdateUI();
  EXPECT_FALSE(panel->row(1)->gameObject()->activeSelf());
  EXPECT_EQ(panel->rowCount(), 9) << "rows are made once per opening";
}

TEST(MissionBoard, ABoardWithoutAReadableTimeIsDatedOnceWhenThePanelOpens) {
  for (const char* stored : {"", "not a date"}) {
    Board b;
    b.db->userData.missionData = {Mission(kStandby, 0, 10)};
    // Assigned directly instead of through SetBoard, which would store a valid date. Nothing is
    // committed here either, so the date read back from disk below has to come from opening the
    // panel.
    b.db->userData.MissionGenerateTime = stored;
    MissionUI* panel = b.Open();
    EXPECT_EQ(b.db->userData.missionData.size(), 1u) << "a board that exists is kept";
    EXPECT_TRUE(DateTime::Decode(b.db->userData.MissionGenerateTime).has_value()) << stored;
    std::optional<std::string> payload;
    bool migrated = false;
    UserData saved;
    ASSERT_EQ(SecureSave::Read(b.db->userDataFilePath, payload, migrated), SecureSave::LoadResult::Loaded);
    ASSERT_TRUE(FromJson(*payload, saved));
    EXPECT_EQ(saved.MissionGenerateTime, b.db->userData.MissionGenerateTime) << "written at once: " << stored;
    // An empty time is taken quietly as "not dated yet"; only text that fails to decode is logged.
    // The comparison is therefore false for "" and true for "not a date".
    EXPECT_EQ(b.tw.LoggedContaining("is no date"), std::string(stored).size() > 0) << stored;
    b.Wait(5);
    EXPECT_EQ(TextOf(panel->resetTime), "00:59:55") << "the countdown runs: " << stored;
  }
}

TEST(MissionBoard, TheCountdownTurnsIntoTheFreeRefreshOneSecondAfterItsEnd) {
  // With 3600 seconds per board, an age of 3599 leaves 1 and an age of 3600 leaves 0, which still
  // counts as countdown; only at 3601 does the free refresh replace it. An age of -30 leaves 3630
  // seconds, shown as 01:00:30. The paid button needs at least 10 gems, so 9 disables it. In the
  // row without a countdown, `shown` and `gemButtonUsable` are not checked.
  struct Case {
    int age, gems;
    bool countdown;
    const char* shown;
    bool gemButtonUsable;
  } cases[] = {
      {kRefreshTime - 1, kResetCost, true, "00:00:01", true},
      {kRefreshTime, kResetCost - 1, true, "00:00:00", false},
      {kRefreshTime + 1, kResetCost, false, "", false},
      {0, kResetCost, true, "01:00:00", true},
      {-30, kResetCost, true, "01:00:30", true},  // a clock set back
  };
  for (const Case& c : cases) {
    Board b;
    b.SetBoard({Mission(kStandby, 0, 10)}, c.age);
    b.db->userData.Gem = c.gems;
    MissionUI* panel = b.Open();
    EXPECT_EQ(Shown(panel->timer), c.countdown) << c.age;
    EXPECT_EQ(Shown(panel->refreshByGemButton), c.countdown) << c.age;
    EXPECT_EQ(Shown(panel->refreshButton), !c.countdown) << c.age;
    if (c.countdown) {
      EXPECT_EQ(TextOf(panel->resetTime), c.shown) << c.age;
      EXPECT_EQ(TextOf(panel->refreshByGemCost), std::to_string(kResetCost));
      EXPECT_EQ(panel->refreshByGemButton->interactable, c.gemButtonUsable) << c.age;
    }
    EXPECT_EQ(TextOf(panel->currentGem), std::to_string(c.gems));
    EXPECT_EQ(TextOf(panel->currentGold), "100");
  }
  // Reaching the end while open: the countdown hits zero, then the free refresh shows.
  Board b;
  // Two seconds are left at opening: waiting 2 brings the timer to zero, and one more second
  // passes the end.
  b.SetBoard({Mission(kStandby, 0, 10)}, kRefreshTime - 2);
  MissionUI* panel = b.Open();
  b.Wait(2);
  EXPECT_EQ(TextOf(panel->resetTime), "00:00:00");
  b.Wait(1);
  EXPECT_TRUE(Shown(panel->refreshButton));
  EXPECT_FALSE(Shown(panel->timer));
}

TEST(MissionBoard, RowsShowTheMissionItsCountAndItsReward) {
  Board b;
  b.SetBoard({Mission(kOngoing, 3, 10, RewardType::Currency, 0, 250), Mission(kStandby, 0, 10, RewardType::Item, kPotion, 4),
              Mission(kComplete, 10, 10, RewardType::Currency, 1, 2)});
  MissionUI* panel = b.Open();
  MissionListItem* ongoing = panel->row(0);
  EXPECT_EQ(TextOf(ongoing->missionName), "Defeat 10 × Green Slime");
  EXPECT_EQ(TextOf(ongoing->mapName), "Verdant Meadows");
  EXPECT_EQ(TextOf(ongoing->missionCount), "3 / 10");
  EXPECT_TRUE(Shown(ongoing->check));
  EXPECT_TRUE(ongoing->slider->gameObject()->activeSelf());
  EXPECT_EQ(ongoing->slider->maxValue(), 10);
  EXPECT_EQ(ongoing->slider->value(), 3);
  EXPECT_EQ(ongoing->backgroundImage->sprite, ongoing->backgroundSprite[0]);
  // The currency side is switched on the image's parent, so the test looks there and not at the
  // image. A row shows either that or the item slot, according to the reward type.
  EXPECT_TRUE(ongoing->currencyImage->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(ongoing->rewardItem->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(ongoing->currencyValue), "250");

  MissionListItem* offered = panel->row(1);
  EXPECT_FALSE(offered->slider->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(offered->check));
  EXPECT_EQ(offered->backgroundImage->sprite, offered->backgroundSprite[1]);
  EXPECT_TRUE(offered->rewardItem->gameObject()->activeSelf());
  EXPECT_FALSE(offered->currencyImage->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(panel->row(2)->complete));
  EXPECT_FALSE(Shown(offered->complete));

  // The mission line follows the language with the row's own name and goal.
  b.SetLanguage(kKorean);
  // The same row pointer is used after the redraw, since rows are refilled in place and not made
  // anew.
  panel->UpdateUI();
  b.tw.Step();
  EXPECT_EQ(TextOf(ongoing->missionName), "초록 슬라임 10마리 처치");
}

// The take, give-up and claim buttons and what each does once answered.
TEST(MissionBoard, TakingGivingUpAndClaimingFollowTheMissionStates) {
  enum class Act { Take, GiveUp, Claim };
  struct Case {
    const char* name;
    std::vector<MissionData> board;
    Act act;
    int index;
    bool asks;  // a question comes up (then answered yes)
    int state, value;  // of mission `index` after
  } cases[] = {
      {"take an offered one", {Mission(kStandby, 0, 10), Mission(kStandby, 0, 5)}, Act::Take, 1, true, kOngoing, 0},
      {"take a second", {Mission(kOngoing, 2, 10), Mission(kStandby, 0, 5)}, Act::Take, 1, false, kStandby, 0},
      {"take a claimed one", {Mission(kComplete, 10, 10)}, Act::Take, 0, false, kComplete, 10},
      {"take past the board", {Mission(kStandby, 0, 10)}, Act::Take, 4, false, kStandby, 0},
      {"give up", {Mission(kOngoing, 4, 10)}, Act::GiveUp, 0, true, kStandby, 0},
      {"give up an offered one", {Mission(kStandby, 0, 10)}, Act::GiveUp, 0, false, kStandby, 0},
      {"claim before the goal", {Mission(kOngoing, 9, 10)}, Act::Claim, 0, false, kOngoing, 9},
      {"claim an offered one", {Mission(kStandby, 10, 10)}, Act::Claim, 0, false, kStandby, 10},
      {"claim at the goal", {Mission(kOngoing, 10, 10)}, Act::Claim, 0, false, kComplete, 10},
  };
  for (const Case& c : cases) {
    Board b;
    b.SetBoard(c.board);
    MissionUI* panel = b.Open();
    switch (c.act) {
      case Act::Take: panel->ClickMission(c.index); break;
      case Act::GiveUp: panel->ClickGiveUp(c.index); break;
      case Act::Claim: panel->ClickClaim(c.index); break;
    }
    b.tw.Step();
    // Yes() both reports whether a question came up and answers it, so the state checks below see
    // the outcome of a confirmed action. A claim at the goal pays without asking.
    EXPECT_EQ(b.Yes(), c.asks) << c.name;
    // An index past the board is clamped to the last mission, so "take past the board" checks that
    // mission 0 is untouched by a tap on index 4.
    const size_t i = static_cast<size_t>(std::min<int>(c.index, static_cast<int>(c.board.size()) - 1));
    EXPECT_EQ(b.db->userData.missionData[i].State, c.state) << c.name;
    EXPECT_EQ(b.db->userData.missionData[i].Value, c.value) << c.name;
    EXPECT_EQ(b.SavedBoard(), b.BoardNow()) << "written at once: " << c.name;
    // A question answered clears the index it was about; a tap that asks nothing leaves it.
    EXPECT_EQ(panel->missionIndex, c.act == Act::Claim || c.asks ? -1 : c.index) << c.name;
  }
}

TEST(MissionBoard, TakeButtonsShowOnlyWhileNoMissionIsUnderWayAndTheBoardPlaysNoSound) {
  Board b;
  b.SetBoard({Mission(kStandby, 0, 10), Mission(kStandby, 0, 5), Mission(kComplete, 5, 5)});
  MissionUI* panel = b.Open();
  EXPECT_TRUE(Shown(panel->row(0)->selectButton));
  EXPECT_TRUE(Shown(panel->row(1)->selectButton));
  EXPECT_FALSE(Shown(panel->row(2)->selectButton)) << "a claimed mission is not offered";

  b.Tap(panel->row(1)->selectButton.get());
  EXPECT_TRUE(b.SoundsPlayed().empty()) << "the board's own buttons are silent";
  EXPECT_EQ(b.Popups(), std::vector<std::string>{"SelectPopup"});
  ASSERT_TRUE(b.Yes());
  EXPECT_EQ(b.At(1).State, kOngoing);
  // Hidden for three different reasons: row 0 because another mission is under way, row 1 because
  // it is the one taken, row 2 because it was claimed.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(panel->row(i)->selectButton)) << i;
  EXPECT_TRUE(Shown(panel->row(1)->giveUpButton));
  EXPECT_FALSE(Shown(panel->row(1)->claimButton));
  EXPECT_TRUE(UIManager::instance()->missionInfo->activeSelf()) << "the tracker shows the mission taken";

  // Kills reach the goal: the claim replaces the give-up.
  b.db->userData.missionData[1].Value = 5;
  panel->UpdateUI();
  EXPECT_FALSE(Shown(panel->row(1)->giveUpButton));
  EXPECT_TRUE(Shown(panel->row(1)->claimButton));

  // Given up: the count starts again from 0 when it is taken again.
  b.db->userData.missionData[1].Value = 3;
  // Called directly because the give-up button is still hidden from the last redraw, made when the
  // count was 5.
  panel->ClickGiveUp(1);
  b.tw.Step();
  ASSERT_TRUE(b.Yes());
  EXPECT_EQ(b.At(1).State, kStandby);
  EXPECT_EQ(b.At(1).Value, 0);
  EXPECT_FALSE(UIManager::instance()->missionInfo->activeSelf());
  EXPECT_TRUE(Shown(panel->row(0)->selectButton));
}

TEST(MissionBoard, AFullBagRefusesEveryClaimAndLeavesTheMissionUnderWay) {
  Board b;
  b.SetBoard({Mission(kOngoing, 10, 10, RewardType::Currency, 0, 300)});
  // Thirty single swords fill the bag. The reward is currency and needs no slot, yet the claim is
  // still refused: a notice appears, the state stays and gold remains 100 instead of becoming 400.
  for (int i = 0; i < 30; ++i) {
    ItemData sword;
    sword.Id = kSword;
    sword.Number = 1;
    b.db->userData.inventoryData.push_back(sword);
  }
  MissionUI* panel = b.Open();
  panel->ClickClaim(0);
  b.tw.Step();
  EXPECT_EQ(b.Popups(), std::vector<std::string>{"NotificationPopup"});
  EXPECT_EQ(b.At(0).State, kOngoing);
  EXPECT_EQ(b.db->userData.Gold, 100);
}

TEST(MissionBoard, AClaimPaysOnceShowsTheRewardBeforeTheNoticeAndCountsMissionQuests) {
  Board b;
  QuestEntity quest;
  quest.Id = 50;
  quest.StringId = "BoardRegular";
  quest.MissionType = "MissionClear";
  quest.MissionValue = 2;
  b.db->Quests.Entities.push_back(quest);
  b.db->userData.questData.push_back({50, 1, 0});
  // The quest row and the player's progress on it (state 1, count 0) are in place before the
  // manager is initialised, so the claims below can count towards its goal of 2.
  QuestManager::Instance()->InitQuest();
  b.SetBoard({Mission(kOngoing, 10, 10, RewardType::Item, kPotion, 4), Mission(kOngoing, 3, 3, RewardType::Currency, 1, 7)});
  MissionUI* panel = b.Open();

  panel->ClickClaim(0);
  b.tw.Step();
  EXPECT_EQ(b.At(0).State, kComplete);
  EXPECT_EQ(ItemManager::Instance()->GetItemTotalCountInInventory(kPotion), 4);
  // The reward window comes first among the holder's children and the notice after it.
  EXPECT_EQ(b.Popups(), (std::vector<std::string>{"ItemRewardPopup", "NotificationPopup"}));
  EXPECT_EQ(QuestManager::FindQuestData(50)->Value, 1);
  EXPECT_EQ(b.SavedBoard(), b.BoardNow());

  // A second claim of the same mission pays nothing.
  panel->ClickClaim(0);
  b.tw.Step();
  EXPECT_EQ(ItemManager::Instance()->GetItemTotalCountInInventory(kPotion), 4);
  EXPECT_EQ(QuestManager::FindQuestData(50)->Value, 1);

  // A gem reward; the quest reaches its goal.
  panel->ClickClaim(1);
  b.tw.Step();
  // The fixture starts with 20 gems and the mission pays 7. This claim also raises the quest's
  // count from 1 to 2, its goal.
  EXPECT_EQ(b.db->userData.Gem, 27);
  EXPECT_EQ(QuestManager::FindQuestData(50)->State, 2) << "the counted quest completes at its goal";
}

TEST(MissionBoard, OneRedrawChainHoweverManyActionsStartIt) {
  Board b;
  b.SetBoard({Mission(kStandby, 0, 10)});
  MissionUI* panel = b.Open();
  // Ten rounds of taking and giving up make twenty confirmed actions, each of which redraws the
  // panel. If each also left a repeating redraw of its own behind, the count below would grow by
  // some 210 in ten seconds instead of 10.
  for (int i = 0; i < 10; ++i) {
    panel->ClickMission(0);
    b.tw.Step();
    ASSERT_TRUE(b.Yes());
    panel->ClickGiveUp(0);
    b.tw.Step();
    ASSERT_TRUE(b.Yes());
  }
  const int before = panel->redrawCount();
  b.Wait(10);
  // Measured as a difference, so redraws made by the actions themselves don't count. One redraw
  // per second is expected, with a tolerance of 1 for a tick falling on either edge of the wait.
  EXPECT_NEAR(panel->redrawCount() - before, 10, 1);
}

TEST(MissionBoard, RefreshesReplaceTheBoardAndThePaidOneTakesGems) {
  Board b;
  // An age of 100 seconds would show 00:58:20, so the 01:00:00 expected after the refresh proves
  // that the new board was dated afresh.
  b.SetBoard({Mission(kOngoing, 7, 10), Mission(kComplete, 10, 10)}, 100);
  b.db->userData.Gem = 12;
  MissionUI* panel = b.Open();
  panel->ClickForcedRefresh();
  b.tw.Step();
  EXPECT_TRUE(b.tw.Logged("강제 리프레시"));
  ASSERT_TRUE(b.Yes());
  // 12 gems less the cost of 10. The 2 left are below the price, which is why the paid button is
  // disabled further down.
  EXPECT_EQ(b.db->userData.Gem, 2);
  ASSERT_EQ(b.db->userData.missionData.size(), 1u) << "the pack's board replaces both, the ongoing one too";
  EXPECT_EQ(b.At(0).State, kStandby);
  EXPECT_EQ(TextOf(panel->resetTime), "01:00:00");
  EXPECT_FALSE(panel->refreshByGemButton->interactable);
  EXPECT_FALSE(UIManager::instance()->missionInfo->activeSelf());

  // Only the clock jumps, which spares running an hour of frames. The one second waited next gives
  // the open panel time to redraw and notice that the countdown is over.
  b.now += (kRefreshTime + 1) * DateTime::kTicksPerSecond;  // the device clock moves on
  b.Wait(1);
  ASSERT_TRUE(Shown(panel->refreshButton));
  b.Tap(panel->refreshButton.get());
  EXPECT_TRUE(b.tw.Logged("리프레시"));
  ASSERT_TRUE(b.Yes());
  EXPECT_EQ(b.db->userData.Gem, 2) << "the free refresh is free";
  // The refreshed board carries a new date, so the countdown takes the place of the free button
  // again.
  EXPECT_TRUE(Shown(panel->timer));
}

TEST(MissionBoard, RowsThePackLacksShowEmptyAndPayNothing) {
  Board b;
  // The item, map and monster ids have no rows in the pack, as when a save refers to data that is
  // no longer there. The panel must still open, with empty names in place of the missing ones.
  MissionData lost = Mission(kOngoing, 10, 10, RewardType::Item, 999, 2);
  lost.MapId = 998;
  lost.MonsterId = 997;
  b.SetBoard({lost});
  MissionUI* panel = b.Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->row(0)->mapName), "");
  EXPECT_EQ(panel->row(0)->monsterName, "");
  EXPECT_TRUE(b.tw.LoggedContaining("map 998 has no Maps row"));
  panel->ClickRewardItem(0);
  b.tw.Step();
  EXPECT_TRUE(b.tw.Logged("보상 아이템 : 0"));
  EXPECT_TRUE(b.Popups().empty());
  panel->ClickClaim(0);
  b.tw.Step();
  // The claim goes through although its item cannot be found: the mission ends as claimed, the bag
  // stays empty and the log names the item.
  EXPECT_EQ(b.At(0).State, kComplete);
  EXPECT_TRUE(b.db->userData.inventoryData.empty());
  EXPECT_TRUE(b.tw.LoggedContaining("reward item 999 has no Items row"));
}

}  // namespace
