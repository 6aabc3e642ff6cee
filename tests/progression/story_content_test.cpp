/*
 * Runs the story checks on the game's own tables and compares the messages with exact lists. The
 * first test adds broken rows to tables that pass and expects one message for each fault. The
 * second replaces quests and triggers with a few rows and checks them against a small string table
 * written in the test. Order and row numbers count in both, because whole vectors are compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/content_check.h"
#include "platform/data_folder.h"
#include "platform/locale/string_table.h"
#include "quest_fixture.h"

using quest_test::Quest;
using quest_test::Trigger;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value, so a failed load
// is reported and the tables are still returned. Each call loads a new copy, which a test may edit
// freely.
std::unique_ptr<MasterTables> ShippedTables() {
  auto tables = std::make_unique<MasterTables>();
  EXPECT_TRUE(LoadMasterTables(platform::AssetsFolder::Current() + "/tables", *tables).empty());
  return tables;
}

TEST(StoryContent, QuestsNothingCanCompleteAreRejected) {
  auto tables = ShippedTables();
  // The tables must pass unchanged first, so that the messages further down can come from the
  // added rows alone.
  ASSERT_EQ(CheckStory(*tables), std::vector<std::string>{});
  // Taken before the additions, so n is the zero-based row of quest 101, n + 1 that of quest 102,
  // and so on.
  const size_t n = tables->Quests.Entities.size();
  auto& quests = tables->Quests.Entities;
  quests.push_back(Quest(101, "TalkToNobody", "Dialog", "Mailbox"));  // a character no "Dialog" row answers
  quests.push_back(Quest(102, "Collect", "CollectItem", "RedHerb", 3));
  quests.push_back(Quest(103, "Rich", "Achieve", "", 1));
  quests.push_back(Quest(104, "Shopper", "PurchaseGoods", "", 1));
  quests.push_back(Quest(105, "FullSet", "CompleteSetGear", "", 1));
  quests.push_back(Quest(106, "Enhance", "Enhancement", "", 0));
  quests.push_back(Quest(107, "Hunt", "MonsterKill", "", 0));
  quests.push_back(Quest(108, "Fine", "Dialog", "Vigilante"));  // answered by the captain's "Dialog" rows
  // Appended last, so its row is the table's size minus one. It is added after the quests, yet its
  // message comes first in the expected list.
  tables->GameEventTriggers.Entities.push_back(Trigger("NPCClick", "Forge", "Dialog", ""));
  const std::string q = "Quests row ";
  const std::vector<std::string> want = {
      "GameEventTriggers row " + std::to_string(tables->GameEventTriggers.Entities.size() - 1) +
          " column EventActionValue: a \"Dialog\" action needs the dialog's key",
      q + std::to_string(n) +
          " column MissionTarget: no event trigger with the action \"Dialog\" has the "
          "TriggerValue \"Mailbox\", so the quest could never complete",
      q + std::to_string(n + 1) + " column MissionType: no event completes a quest of type \"CollectItem\"",
      q + std::to_string(n + 2) + " column MissionType: no event completes a quest of type \"Achieve\"",
      q + std::to_string(n + 3) + " column MissionType: no event completes a quest of type \"PurchaseGoods\"",
      q + std::to_string(n + 4) + " column MissionType: no event completes a quest of type \"CompleteSetGear\"",
      q + std::to_string(n + 5) +
          " column MissionValue: a quest of type \"Enhancement\" counts up to its goal, so a goal of "
          "0 never completes",
      q + std::to_string(n + 6) +
          " column MissionValue: a quest of type \"MonsterKill\" counts up to its goal, so a goal of "
          "0 never completes",
  };
  // Quest 108 at row n + 7 has no entry in the list, so a message about it would fail the
  // comparison.
  EXPECT_EQ(CheckStory(*tables), want);
}

// The string table lacks Dialog_Unknown, Missing_Completable and NPCName_Mailbox, and these are
// the three expected messages.
TEST(StoryContent, DialogKeysAndStageTextsNeedTheirStrings) {
  auto tables = ShippedTables();
  std::string error;
  auto texts = platform::l10n::StringTable::Parse(
      "LocalizationStringTable", R"({"QuestAccepted": {"en": "Quest accepted"}, "Confirm": {"en": "Confirm"},
                                    "Dialog_Known": {"en": "Hello"}, "Staged_Completable": {"en": "Done"},
                                    "NPCName_Portal": {"en": "P"}, "NPCName_Warehouse": {"en": "W"},
                                    "NPCName_Forge": {"en": "F"}, "NPCName_GeneralShop": {"en": "G"},
                                    "NPCName_GearShop": {"en": "S"}, "NPCName_Vigilante": {"en": "V"},
                                    "NPCName_Alchemy": {"en": "A"}, "NPCName_Enchant": {"en": "E"}})",
      error);
  // Stops here on a parse failure, because texts is dereferenced below.
  ASSERT_TRUE(texts) << error;
  // Rows count from zero, so the unknown key is in row 1. The "Facility" row's value "Forge" has
  // no text of that name and draws no message, so that action's value is not looked up as a key.
  tables->GameEventTriggers.Entities = {Trigger("NPCClick", "Forge", "Dialog", "Dialog_Known"),
                                        Trigger("NPCClick", "Forge", "Dialog", "Dialog_Unknown"),
                                        Trigger("NPCClick", "Forge", "Facility", "Forge")};
  QuestEntity staged = Quest(1, "Staged", "Dialog", "Forge", 2), missing = Quest(2, "Missing", "Dialog", "Forge", 2);
  // Both quests ask for a stage text, which is the StringId followed by "_Completable". Plain
  // leaves the flag unset and needs none.
  staged.ChangeDescription = missing.ChangeDescription = true;
  tables->Quests.Entities = {staged, missing, Quest(3, "Plain", "Dialog", "Forge")};
  EXPECT_EQ(CheckStoryTexts(*tables, *texts),
            (std::vector<std::string>{
                "GameEventTriggers row 1 column EventActionValue: no text Dialog_Unknown in string table "
                "LocalizationStringTable",
                "Quests row 1 column ChangeDescription: no text Missing_Completable in string table "
                "LocalizationStringTable",
                "Strings: no text NPCName_Mailbox in LocalizationStringTable"}));
}

}  // namespace
