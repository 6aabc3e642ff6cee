/*
 * Checks what the player sees of the quest book: the tracker's text, count badge, hint icon and
 * tap, and the toasts shown on acceptance. SetUp builds a tracker under the canvas and hands its
 * box to a UIManager. One test then fills the tracker directly from a record, while others change
 * quests through the quest manager and expect the tracker to follow. The toast test steps game
 * time to measure how long a toast lives.
 */
#include "progression/quest_navigation_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "platform/locale/localized_string.h"
#include "quest_fixture.h"
#include "ui/hud/ui_manager.h"
#include "ui/popups/toast_quest_accept.h"

using quest_test::Quest;
using quest_test::QuestFixture;
using quest_test::Trigger;

namespace {

class Tracker : public ::testing::Test, public QuestFixture {
 protected:
  // Runs after the fixture's constructor, so the "Canvas" it looks up already exists.
  void SetUp() override {
    engine::GameObject* box =
        engine::CreateUIObject("QuestNavigation", engine::GameObject::Find("Canvas")->transform());
    engine::RectOf(box)->Place({0, 1}, {4, -108}, {190, 44});
    nav = BuildQuestNavigationUI(box);
    ui = tw.world().CreateGameObject("UIManager")->AddComponent<UIManager>();
    ui->questNavigation = box;
  }
  // The badge is the parent object of the count text, so the tests check that the whole badge is
  // hidden, not just emptied.
  engine::GameObject* badge() { return nav->questValue->transform()->parent()->gameObject(); }
  // Compares the string table key rather than the shown text, which keeps the tests independent of
  // the language.
  std::string key() { return nav->questInfo->GetComponent<platform::l10n::LocalizedStringBinding>()->entryKey(); }

  QuestNavigationUI* nav = nullptr;
  UIManager* ui = nullptr;
};

// The badge follows the goal: 0 hides it, and otherwise it shows Value over goal without a cap, as
// in 7/5. The "_Completable" key needs both ChangeDescription and a Value at or above the goal.
TEST_F(Tracker, CountBadgeAndCompletableText) {
  QuestEntity plain = Quest(1, "Plain", "CraftItem", "WoodenSword", 5);
  QuestEntity staged = Quest(2, "HerbGathering", "Dialog", "Alchemy", 5);
  staged.ChangeDescription = true;
  db->Quests.Entities = {Quest(3, "Talk", "Dialog", "Vigilante", 0), plain, staged};
  struct Case {
    int quest, value;
    bool badge;
    const char* count;
    const char* key;
  };
  const Case cases[] = {{3, 0, false, "", "Talk"},
                        {1, 3, true, "3/5", "Plain"},
                        {1, 7, true, "7/5", "Plain"},  // no stage text without ChangeDescription
                        {2, 3, true, "3/5", "HerbGathering"},
                        {2, 7, true, "7/5", "HerbGathering_Completable"},
                        {2, 4, true, "4/5", "HerbGathering"}};  // and back when the count falls
  // One tracker is reused for all cases, so text or badge state left over from the case before
  // would show up as a failure.
  for (const Case& c : cases) {
    db->userData.questData = {QuestData{c.quest, 1, c.value}};
    nav->InitQuestNavigationUI(c.quest);
    EXPECT_EQ(badge()->activeSelf(), c.badge) << c.quest << " " << c.value;
    EXPECT_EQ(nav->questValue->text, c.count) << c.quest << " " << c.value;
    EXPECT_EQ(key(), c.key) << c.quest << " " << c.value;
  }
}

// Shadowed has a "Dialog" row, but a "Quest" row linked to it comes earlier in the table and
// decides, so it gets no hint and no dialog. ToMap's first row is a "MoveMap" action, which a tap
// does not replay.
TEST_F(Tracker, TheFirstLinkedRowDecidesTheHintAndTheTap) {
  db->Quests.Entities = {Quest(1, "Linked", "MoveMap", "Meadow"), Quest(2, "Shadowed", "MoveMap", "Meadow"),
                         Quest(3, "ToMap", "MoveMap", "Meadow")};
  db->GameEventTriggers.Entities = {Trigger("MapStart", "Town", "Dialog", "Dialog_Linked", "Linked"),
                                    Trigger("QuestComplete", "X", "Quest", "", "Shadowed"),
                                    Trigger("NPCClick", "Forge", "Dialog", "Dialog_Shadowed", "Shadowed"),
                                    Trigger("MapStart", "Town", "MoveMap", "Meadow", "ToMap")};
  struct Case {
    int quest;
    bool tip;
    const char* replays;  // the dialog a tap opens, or "" for none
  };
  for (const Case c : {Case{1, true, "Dialog_Linked"}, Case{2, false, ""}, Case{3, false, ""}}) {
    db->userData.questData = {QuestData{c.quest, 1, 0}};
    quests().InitQuest();
    EXPECT_TRUE(engine::GameObject::Find("QuestNavigation"));
    EXPECT_EQ(nav->tipIcon->activeSelf(), c.tip) << c.quest;
    tw.ClearLogs();
    nav->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(tw.Logged("미션 클릭~!"));
    EXPECT_EQ(DialogKeys(),
              std::string(c.replays).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.replays})
        << c.quest;
    // Open dialogs are closed and a frame is stepped, so that the next case's DialogKeys does not
    // include them.
    for (DialogUI* d : Dialogs()) {
      EXPECT_EQ(d->linkedQuest, c.quest);
      d->ClickClose();
    }
    tw.Step();
  }
}

// Quest 2 is accepted before quest 1, the reverse of table order, which tells the two orders
// apart.
TEST_F(Tracker, TheRefreshHidesTheTrackerWithoutAQuestAndFollowsTheFirstOne) {
  db->Quests.Entities = {Quest(1, "First", "MoveMap", "Meadow"), Quest(2, "Second", "MoveMap", "SlimeCave")};
  quests().InitQuest();
  EXPECT_FALSE(nav->gameObject()->activeSelf());
  nav->ClickQuestNavigation();  // a tap with nothing in progress does nothing
  EXPECT_TRUE(Dialogs().empty());
  quests().AcceptQuest(2);
  quests().AcceptQuest(1);
  EXPECT_TRUE(nav->gameObject()->activeSelf());
  EXPECT_EQ(key(), "Second");  // order of acceptance
  // Map 3 is SlimeCave, the target of Second, so the tracker moves on to First. Map 2 then
  // completes the last quest and hides the box.
  quests().CheckMoveMapQuest(3);
  EXPECT_EQ(key(), "First");
  quests().CheckMoveMapQuest(2);
  EXPECT_FALSE(nav->gameObject()->activeSelf());
}

// The toasts start one second apart, so each has to keep its own time.
TEST_F(Tracker, ToastsStackAndEachGoesOneAndAHalfSecondsAfterItsOwnStart) {
  db->Quests.Entities = {Quest(1, "First", "MoveMap", "Meadow"), Quest(2, "Second", "MoveMap", "SlimeCave")};
  quests().AcceptQuest(1);
  tw.StepSeconds(1.0);
  quests().AcceptQuest(2);
  auto toasts = Windows<ToastQuestAccept>("ToastHolder");
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0]->messageText->GetComponent<platform::l10n::LocalizedStringBinding>()->entryKey(), "First");
  // The older toast sits higher, as a larger y is further up.
  EXPECT_GT(engine::RectOf(toasts[0])->anchoredPosition.y, engine::RectOf(toasts[1])->anchoredPosition.y);
  // At 1.55 seconds the first toast is past its 1.5, while the second is 0.55 old.
  tw.StepSeconds(0.55);
  toasts = Windows<ToastQuestAccept>("ToastHolder");
  ASSERT_EQ(toasts.size(), 1u);
  tw.Step();
  EXPECT_FLOAT_EQ(engine::RectOf(toasts[0])->anchoredPosition.y, -ToastQuestAccept::kTop);  // it moves up
  // The second toast is now about 1.45 seconds old and still up; the next 0.1 takes it past its
  // end.
  tw.StepSeconds(0.9);
  EXPECT_EQ(Windows<ToastQuestAccept>("ToastHolder").size(), 1u);
  tw.StepSeconds(0.1);
  EXPECT_TRUE(Windows<ToastQuestAccept>("ToastHolder").empty());
}

}  // namespace
