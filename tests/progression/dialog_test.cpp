#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "platform/locale/localization.h"
#include "progression/dialog_manager.h"
#include "progression/dialog_ui.h"
#include "progression/event_trigger_manager.h"
#include "quest_fixture.h"

using quest_test::Quest;
using quest_test::QuestFixture;
using quest_test::Trigger;

namespace {

class DialogPanels : public ::testing::Test, public QuestFixture {
 protected:
  void SetUp() override {
    db->Quests.Entities = {Quest(1, "Hunt", "MoveMap", "Meadow"), Quest(2, "Other", "Dialog", "Forge")};
  }
  void Confirm(DialogUI* d) {
    d->gameObject()
        ->transform()
        ->Find("Window/ConfirmButton")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
  }
};

TEST_F(DialogPanels, ShowingMakesTheTemplatePanelWithItsTextAndPausesPlay) {
  DialogManager::Instance()->ShowDialog("Confirm", 2);
  ASSERT_EQ(Dialogs().size(), 1u);
  DialogUI* d = Dialogs()[0];
  EXPECT_EQ(d->dialogString, "Confirm");
  EXPECT_EQ(d->linkedQuest, 2);
  EXPECT_FALSE(d->questReward->activeSelf());
  EXPECT_FALSE(d->dialogText->text.empty());  // the entry's text in the current language
  EXPECT_FALSE(gm->isGameActive);
  // A panel the template does not make leaves play running.
  tw.world().RegisterTemplate(DialogManager::kDialogTemplate,
                              [](engine::Transform* parent) { return engine::CreateUIObject("Empty", parent); });
  gm->isGameActive = true;
  DialogManager::Instance()->ShowDialog("Confirm", -1);
  EXPECT_TRUE(gm->isGameActive);
  EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(DialogPanels, CloseAcceptsTheLinkedQuestBeforeItsEndTriggerThenResumes) {
  // The end row needs the linked quest in progress, so it fires only when the
  // acceptance came first.
  db->GameEventTriggers.Entities = {Trigger("DialogEnd", "Dialog_Hunt", "MoveMap", "Meadow", "", "Hunt", "InProgress")};
  quests().InitQuest();
  db->currentMap(1);
  DialogManager::Instance()->ShowDialog("Dialog_Hunt", 1);
  Confirm(Dialogs()[0]);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>({"Select"}));
  EXPECT_EQ(Record(1).State, 1);
  EXPECT_EQ(db->currentMap(), 2);
  EXPECT_TRUE(gm->isGameActive);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(DialogPanels, LinkedQuestsZeroNoneAndInProgressAreNotAccepted) {
  db->Quests.Entities.push_back(Quest(0, "Zero", "Dialog", "Forge"));
  Give(1, 1);
  quests().InitQuest();
  for (int linked : {0, -1, 1}) {
    DialogManager::Instance()->ShowDialog("Confirm", linked);
    Confirm(Dialogs().back());
  }
  EXPECT_EQ(db->userData.questData.size(), 1u);
  EXPECT_EQ(MainSaves(), 0);
}

TEST_F(DialogPanels, TwoTapsInOneFrameCloseOnce) {
  db->GameEventTriggers.Entities = {Trigger("DialogEnd", "Once", "Dialog", "Next")};
  DialogManager::Instance()->ShowDialog("Once", -1);
  DialogUI* d = Dialogs()[0];
  Confirm(d);
  d->ClickClose();
  EXPECT_EQ(DialogKeys(), std::vector<std::string>({"Next"}));
  EXPECT_EQ(SoundsPlayed().size(), 1u);
}

TEST_F(DialogPanels, PlayStaysPausedWhileAnotherDialogIsUp) {
  // A completion inside the close opens the next dialog on top of the closing one.
  db->GameEventTriggers.Entities = {Trigger("DialogEnd", "First", "Dialog", "Chained")};
  DialogManager::Instance()->ShowDialog("First", -1);
  Confirm(Dialogs()[0]);
  EXPECT_EQ(DialogKeys(), std::vector<std::string>({"Chained"}));
  EXPECT_FALSE(gm->isGameActive);
  // Two dialogs opened one after the other: closing the newer one keeps the older one's pause.
  DialogManager::Instance()->ShowDialog("Third", -1);
  Confirm(Dialogs().back());
  EXPECT_FALSE(gm->isGameActive);
  tw.Step();
  Confirm(Dialogs().back());
  EXPECT_TRUE(gm->isGameActive);
}

}  // namespace
