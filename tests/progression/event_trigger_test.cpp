/*
 * Checks how a game event picks a row of the trigger table and what that row's action then does.
 * The tests fill the quest and trigger tables by hand, fire CheckEventTrigger with an event and a
 * value, and read the outcome from the shared fixture and world: open dialogs, quest records, the
 * save count, log lines, the current map. The condition texts are tested by direct calls to
 * ConditionHolds, since row selection rests on them. The dialog test gives its quest records
 * first, then calls InitQuest, and only then fires events.
 */
#include "progression/event_trigger_manager.h"

#include <gtest/gtest.h>

#include "data/store_review.h"
#include "progression/dialog_manager.h"
#include "quest_fixture.h"

using quest_test::Quest;
using quest_test::QuestFixture;
using quest_test::Trigger;

namespace {

class Triggers : public ::testing::Test, public QuestFixture {
 protected:
  // Quest 1 has goal 2, so progress 1 is short of it and progress 2 reaches it; the condition
  // cases depend on that number.
  void SetUp() override {
    db->Quests.Entities = {Quest(1, "A", "CraftItem", "WoodenSword", 2), Quest(2, "B", "Dialog", "Forge"),
                           Quest(3, "TutorialMission", "Dialog", "Vigilante")};
  }
  EventTriggerManager& triggers() { return *EventTriggerManager::Instance(); }
};

TEST_F(Triggers, ConditionStatesAgainstTheRecord) {
  struct Case {
    int state, value;  // state -1: no record
    const char* text;
    bool holds;
  };
  // The texts match exactly, including the odd spelling "Compleate": other case or the usual
  // spelling holds for no state, and neither does an empty text when a quest is named. The two
  // longer states split "InProgress" by progress against the goal: with goal 2, value 1 cannot
  // complete and value 2 can. Both need state 1, so a completed quest with value 2 fails them.
  const Case cases[] = {
      {-1, 0, "Unaccepted", true},
      {1, 0, "Unaccepted", false},
      {1, 0, "InProgress", true},
      {2, 2, "InProgress", false},
      {-1, 0, "InProgress", false},
      {1, 1, "InProgressCanNotCompleate", true},
      {1, 2, "InProgressCanNotCompleate", false},
      {1, 2, "InProgressCanCompleate", true},
      {1, 1, "InProgressCanCompleate", false},
      {2, 2, "InProgressCanCompleate", false},
      {2, 2, "Completed", true},
      {1, 2, "Completed", false},
      {-1, 0, "Completed", false},
      {-1, 0, "", false},
      {2, 2, "", false},
      {1, 0, "inprogress", false},
      {1, 0, "InProgressCanComplete", false},
  };
  for (const Case& c : cases) {
    // Without this, a case with state -1 would be judged by the record left from the case before
    // it.
    db->userData.questData.clear();
    if (c.state >= 0) Give(1, c.state, c.value);
    EXPECT_EQ(EventTriggerManager::ConditionHolds("A", c.text), c.holds) << c.state << "/" << c.value << " " << c.text;
  }
  EXPECT_TRUE(EventTriggerManager::ConditionHolds("", "Completed"));  // no quest: always true
  // A quest name missing from the table fails even "Unaccepted", although no record of it exists.
  EXPECT_FALSE(EventTriggerManager::ConditionHolds("NoSuchQuest", "Unaccepted"));
}

TEST_F(Triggers, OnlyTheFirstQualifyingRowOfTheEventAndValueRuns) {
  db->GameEventTriggers.Entities = {
      Trigger("NPCClick", "Forge", "Dialog", "Skipped", "", "A", "Completed"),  // condition false
      Trigger("MapStart", "Forge", "Dialog", "OtherEvent"),                     // another event
      Trigger("NPCClick", "Smith", "Dialog", "OtherValue"),                     // another value
      Trigger("NPCClick", "Forge", "Dialog", "First", "", "A", "Unaccepted", "B", "Unaccepted"),
      Trigger("NPCClick", "Forge", "Dialog", "Second"),
  };
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Forge");
  EXPECT_EQ(DialogKeys(), std::vector<std::string>({"First"}));
  // Both conditions must hold: with B accepted the empty row shadows all after it.
  Give(2, 1);
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Forge");
  // B's record makes the fourth row's second condition false, so the search goes on to the
  // unconditional "Second". The first dialog is still open and stays in the list.
  EXPECT_EQ(DialogKeys(), std::vector<std::string>({"First", "Second"}));
  // An unconditional row at the front wins over all later rows for the same event and value, so
  // table order is part of the content.
  db->GameEventTriggers.Entities.insert(db->GameEventTriggers.Entities.begin(),
                                        Trigger("NPCClick", "Forge", "Dialog", "Shadow"));
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Forge");
  EXPECT_EQ(DialogKeys().back(), "Shadow");
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Nobody");
  // The three dialogs are First, Second and Shadow; the event for "Nobody" matched no row and
  // added none.
  EXPECT_EQ(DialogKeys().size(), 3u);
}

TEST_F(Triggers, QuestActionAcceptsAndAsksForTheReviewOnlyForTheTutorialMission) {
  db->GameEventTriggers.Entities = {Trigger("DialogEnd", "D1", "Quest", "", "A"),
                                    Trigger("DialogEnd", "D2", "Quest", "", "TutorialMission")};
  triggers().CheckEventTrigger(EventTriggerType::DialogEnd, "D1");
  EXPECT_EQ(Record(1).State, 1);
  // Quest A was accepted just before, so acceptance alone does not ask for a review.
  EXPECT_FALSE(platform::Settings::Instance().HasKey(StoreReview::kSettingKey));
  triggers().CheckEventTrigger(EventTriggerType::DialogEnd, "D2");
  EXPECT_EQ(Record(3).State, 1);
  EXPECT_EQ(platform::Settings::Instance().GetInt(StoreReview::kSettingKey), 1);
  // The second time the quest has its record and the review was asked: only a log line.
  tw.ClearLogs();
  triggers().CheckEventTrigger(EventTriggerType::DialogEnd, "D2");
  EXPECT_TRUE(tw.Logged("이미 리뷰 평점 요청을 한 적이 있습니다."));
  // Still one record each for quests 1 and 3: accepting again adds no duplicate.
  EXPECT_EQ(db->userData.questData.size(), 2u);
}

TEST_F(Triggers, DialogActionShowsTheDialogPausesAndCompletesTheDialogQuestsAimedAtTheValue) {
  db->GameEventTriggers.Entities = {Trigger("NPCClick", "Forge", "Dialog", "Dialog_Forge", "A"),
                                    Trigger("NPCClick", "Vigilante", "Dialog", "Dialog_Plain")};
  Give(2, 1);
  Give(3, 1);
  quests().InitQuest();
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Forge");
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0]->dialogString, "Dialog_Forge");
  // The row names quest "A" and the dialog gets its id, 1. A row with no quest name gives -1, as
  // the second event shows.
  EXPECT_EQ(Dialogs()[0]->linkedQuest, 1);
  EXPECT_FALSE(gm->isGameActive);
  EXPECT_EQ(Record(2).State, 2);  // aimed at "Forge"
  EXPECT_EQ(Record(3).State, 1);  // aimed elsewhere
  // The townsperson's own check finds nothing left to do.
  const int saves = MainSaves();
  quests().CheckDialogQuest("Forge");
  // The action already completed quest 2, so the direct check must not complete it again or write
  // another save.
  EXPECT_EQ(MainSaves(), saves);

  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Vigilante");
  EXPECT_EQ(Dialogs().back()->linkedQuest, -1);
  EXPECT_EQ(Record(3).State, 2);
}

TEST_F(Triggers, FacilityMoveMapHideAndUnknownActions) {
  db->GameEventTriggers.Entities = {
      Trigger("NPCClick", "Forge", "Facility", "Smithy"), Trigger("NPCClick", "Portal", "HideNPC", "Portal"),
      Trigger("NPCClick", "Mailbox", "Teleport", "Town"), Trigger("MapStart", "Town", "MoveMap", "Meadow")};
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Forge");
  EXPECT_TRUE(tw.LoggedContaining("no facility \"Smithy\"; the Portal opens"));
  tw.ClearLogs();
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Portal");
  // The HideNPC action leaves no log line, which tells it apart from the unknown action tested
  // next.
  EXPECT_TRUE(tw.logs().empty());
  triggers().CheckEventTrigger(EventTriggerType::NPCClick, "Mailbox");
  EXPECT_TRUE(tw.LoggedContaining("has no action \"Teleport\""));
  // Checked before the MoveMap event, so the pending scene load seen at the end can only come from
  // that event.
  EXPECT_FALSE(tw.world().sceneLoadPending());

  db->currentMap(1);
  triggers().CheckEventTrigger(EventTriggerType::MapStart, "Town");
  EXPECT_EQ(db->currentMap(), 2);
  EXPECT_TRUE(tw.world().sceneLoadPending());
}

}  // namespace
