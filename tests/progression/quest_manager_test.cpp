/*
 * Plays game events against the quest book and compares its id lists, saved records, save counts
 * and side effects with worked values. A typical test writes quest, trigger, drop or kill rows,
 * adds records with Give, calls InitQuest to build the lists, and then calls a check as the game
 * would after an event. A record's State is 1 in progress and 2 completed, and its Value holds
 * progress towards the row's goal. Rows and records have to be in place before InitQuest, because
 * the lists are built from both. Completion may run trigger rows that accept further quests or
 * change the map, so several tests follow that chain from one call.
 */
#include "progression/quest_manager.h"

#include <gtest/gtest.h>

#include "items/item_manager.h"
#include "progression/event_trigger_manager.h"
#include "quest_fixture.h"

using quest_test::Quest;
using quest_test::QuestFixture;
using quest_test::Trigger;

namespace {

// Quest rows name their target by string while the checks take these numeric ids, so a renumbered
// test pack breaks the match between the two.
constexpr int kSword = 1, kPotion = 3, kBox = 15,
              kBone = 17;  // test pack: WoodenSword, SmallHealthPotion, NormalBox, Bone

// The test framework constructs a new object for each test, so the fixture's constructor empties
// the quest tables and rebuilds the screen before the body runs.
class QuestBook : public ::testing::Test, public QuestFixture {};

// Quests 1 and 4 have State 1, quest 2 has State 2, quest 3 has State 0 and quest 5 has no record.
// A missing record means unaccepted, while a record of State 0 puts its quest in none of the three
// lists.
TEST_F(QuestBook, InitQuestListsByRecordStateAndLeavesOtherStatesOut) {
  db->Quests.Entities = {Quest(1, "A", "Dialog", "Vigilante"), Quest(2, "B", "Dialog", "Vigilante"),
                         Quest(3, "C", "Dialog", "Vigilante"), Quest(4, "D", "Dialog", "Vigilante"),
                         Quest(5, "E", "Dialog", "Vigilante")};
  // Records in save order differ from table order; the lists follow the table.
  Give(4, 1);
  Give(2, 2);
  Give(3, 0);
  Give(1, 1);
  quests().InitQuest();
  EXPECT_EQ(quests().unacceptedQuest, std::vector<int>({5}));
  EXPECT_EQ(quests().inProgressQuest, std::vector<int>({1, 4}));
  EXPECT_EQ(quests().completedQuest, std::vector<int>({2}));
  // A second build starts the lists afresh.
  quests().InitQuest();
  // A build that appended to the old lists would give 1, 4, 1, 4 here.
  EXPECT_EQ(quests().inProgressQuest, std::vector<int>({1, 4}));
}

// Acceptance moves the id from one list to the other, adds a record of State 1, saves once and
// opens one toast.
TEST_F(QuestBook, AcceptWritesOneRecordShowsTheToastAndIgnoresASecondAccept) {
  db->Quests.Entities = {Quest(1, "FirstSteps", "Dialog", "Vigilante"), Quest(2, "Later", "MoveMap", "Town")};
  quests().InitQuest();
  quests().AcceptQuest(2);
  EXPECT_EQ(quests().unacceptedQuest, std::vector<int>({1}));
  EXPECT_EQ(quests().inProgressQuest, std::vector<int>({2}));
  EXPECT_EQ(Record(2).State, 1);
  EXPECT_EQ(MainSaves(), 1);
  ASSERT_EQ(engine::GameObject::Find("ToastHolder")->transform()->childCount(), 1);

  Give(1, 2);  // a record of any state blocks acceptance
  // Quest 2 is blocked by the record its first acceptance wrote. Quest 1 still stands in
  // unacceptedQuest, since its record was added without a rebuild, so it is the record and not the
  // list that has to stop it.
  quests().AcceptQuest(2);
  quests().AcceptQuest(1);
  // One record came from the acceptance and one from Give; a duplicate would make three.
  EXPECT_EQ(db->userData.questData.size(), 2u);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(MainSaves(), 1);
}

// InitQuest is not called here, so the answer has to come from the record and the quest row rather
// than from lists built for this test.
TEST_F(QuestBook, CompletableNeedsStateOneAndTheGoal) {
  db->Quests.Entities = {Quest(1, "A", "CraftItem", "WoodenSword", 3)};
  struct Case {
    int state, value;
    bool completable;
  };
  // With a goal of 3, Values 3 and 4 pass and 2 falls short. The last two cases meet the goal but
  // fail on State.
  for (const Case c : {Case{1, 3, true}, Case{1, 4, true}, Case{1, 2, false}, Case{2, 3, false}, Case{0, 3, false}}) {
    db->userData.questData = {QuestData{1, c.state, c.value}};
    EXPECT_EQ(quests().QuestCompleteAvailable(1), c.completable) << c.state << " " << c.value;
  }
  // A quest without a record is not completable either.
  db->userData.questData.clear();
  EXPECT_FALSE(quests().QuestCompleteAvailable(1));
}

// Equipping the sword completes A, which fires the "QuestComplete" row for A, whose "Quest" action
// accepts the linked quest B. The row's condition asks for A to be completed, so B would stay
// unaccepted if the trigger ran before State 2 was written.
TEST_F(QuestBook, CompletionSavesStateTwoBeforeItsTriggerRuns) {
  db->Quests.Entities = {Quest(1, "A", "GearEquip", "WoodenSword"), Quest(2, "B", "Dialog", "Forge")};
  // The row runs only when A already reads as completed.
  db->GameEventTriggers.Entities = {Trigger("QuestComplete", "A", "Quest", "", "B", "A", "Completed")};
  Give(1, 1);
  quests().InitQuest();
  quests().CheckGearEquipQuest(kSword);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(Record(2).State, 1);
  EXPECT_EQ(quests().inProgressQuest, std::vector<int>({2}));
  EXPECT_EQ(quests().completedQuest, std::vector<int>({1}));
  EXPECT_EQ(MainSaves(), 2);  // the completion, then the acceptance
  // Not completable any more: a second call changes nothing.
  quests().CompleteQuest(1);
  EXPECT_EQ(MainSaves(), 2);
}

// Quest 1 mixes item, currency and empty reward columns, and quest 2 covers a map unlock and a
// type that pays nothing. Both share one target, so a single equip event completes the pair.
TEST_F(QuestBook, RewardsArePaidInColumnOrderWithOnePopupPerItem) {
  QuestEntity q = Quest(1, "A", "GearEquip", "WoodenSword");
  q.RewardType0 = "Item", q.RewardTarget0 = "SmallHealthPotion", q.RewardValue0 = 5;
  q.RewardType1 = "Currency", q.RewardTarget1 = "Gem", q.RewardValue1 = 7;
  q.RewardType2 = "", q.RewardTarget2 = "Bone", q.RewardValue2 = 9;  // no type: skipped
  q.RewardType3 = "Item", q.RewardTarget3 = "WoodenSword", q.RewardValue3 = 1;
  q.RewardType4 = "Currency", q.RewardTarget4 = "Gold", q.RewardValue4 = 100;
  QuestEntity unlock = Quest(2, "B", "GearEquip", "WoodenSword");
  unlock.RewardType0 = "MapUnlock", unlock.RewardTarget0 = "SlimeCave";
  unlock.RewardType1 = "Title", unlock.RewardTarget1 = "Hero", unlock.RewardValue1 = 1;  // pays nothing
  db->Quests.Entities = {q, unlock};
  // A bag far over any capacity still takes the rewards: the quest completes either way.
  for (int i = 0; i < 200; ++i) db->userData.inventoryData.push_back(ItemData{kBone, 1});
  // Confirms that the bag really counts as full, otherwise the test would not show that rewards
  // get past the capacity limit.
  ASSERT_FALSE(ItemManager::Instance()->ItemAcquisitionAvailable(ItemInvenType::Inventory));
  Give(1, 1);
  Give(2, 1);
  quests().InitQuest();
  quests().CheckGearEquipQuest(kSword);

  EXPECT_EQ(db->userData.Gem, 7);
  EXPECT_EQ(db->userData.Gold, 100);
  // The 200 bones are followed by the potion at index 200 and the sword at index 201, which is the
  // order of reward columns 0 and 3.
  ASSERT_EQ(db->userData.inventoryData.size(), 202u);
  EXPECT_EQ(db->userData.inventoryData[200].Id, kPotion);
  EXPECT_EQ(db->userData.inventoryData[200].Number, 5);
  EXPECT_EQ(db->userData.inventoryData[201].Id, kSword);
  // Two popups for five filled columns across quest 1 show that currencies and the column without
  // a type open none.
  auto popups = Windows<quest_test::RewardPopupProbe>("PopupHolder");
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]->itemId, kPotion);
  EXPECT_EQ(popups[0]->itemNumber, 5);
  EXPECT_EQ(popups[1]->itemId, kSword);
  EXPECT_EQ(popups[1]->itemNumber, 1);
  bool unlocked = false;
  // Map 3 is SlimeCave. The search runs over the whole list because the save may hold other
  // unlocked maps too.
  for (const MapData& m : db->userData.mapData) unlocked |= m.Id == 3;
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(Record(2).State, 2);

  EXPECT_TRUE(quests().IsRewardedQuest(1));
  // An id that matches no row answers false, and so does quest 3 below, whose row has no reward
  // columns filled in.
  EXPECT_FALSE(quests().IsRewardedQuest(-1));
  db->Quests.Entities.push_back(Quest(3, "C", "Dialog", "Forge"));
  EXPECT_FALSE(quests().IsRewardedQuest(3));
}

// Completing quest 1 takes it out of inProgressQuest, which moves quest 2 into its place. A walk
// by index over the live list would then step past quest 2, so the walk must not depend on
// positions that shift under it.
TEST_F(QuestBook, TwoAdjacentQuestsOnOneEventBothComplete) {
  // Quest 4 has the right type and target but a goal of 1. Equipping does not raise Value, so it
  // stays at 0 and short of the goal.
  db->Quests.Entities = {Quest(1, "A", "GearEquip", "WoodenSword"), Quest(2, "B", "GearEquip", "WoodenSword"),
                         Quest(3, "C", "GearEquip", "ClothArmor"), Quest(4, "D", "GearEquip", "WoodenSword", 1)};
  for (int id : {1, 2, 3, 4}) Give(id, 1);
  quests().InitQuest();
  quests().CheckGearEquipQuest(kSword);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(Record(2).State, 2);
  EXPECT_EQ(Record(3).State, 1);  // another target
  EXPECT_EQ(Record(4).State, 1);  // a goal the check does not count towards
  EXPECT_EQ(quests().inProgressQuest, std::vector<int>({3, 4}));
}

// B has the same type and target as A and is accepted while the potion event is still being
// handled. It must not complete from the use that unlocked it, so a second potion is needed.
TEST_F(QuestBook, AQuestAcceptedDuringAWalkWaitsForTheNextEvent) {
  db->Quests.Entities = {Quest(1, "A", "UseItem", "SmallHealthPotion"), Quest(2, "B", "UseItem", "SmallHealthPotion")};
  db->GameEventTriggers.Entities = {Trigger("QuestComplete", "A", "Quest", "", "B")};
  Give(1, 1);
  quests().InitQuest();
  quests().CheckUseItemQuest(kPotion);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(Record(2).State, 1);
  quests().CheckUseItemQuest(kPotion);
  EXPECT_EQ(Record(2).State, 2);
}

// Entering map 2, Meadow, completes A, whose trigger sends the player on to map 3, SlimeCave, in
// the middle of the walk. B must still complete from the first arrival.
TEST_F(QuestBook, AWalkGoesOnThroughAMapChangeAndTheNextBuildListsItsResult) {
  db->Quests.Entities = {Quest(1, "A", "MoveMap", "Meadow"), Quest(2, "B", "MoveMap", "Meadow")};
  db->GameEventTriggers.Entities = {Trigger("QuestComplete", "A", "MoveMap", "SlimeCave")};
  Give(1, 1);
  Give(2, 1);
  quests().InitQuest();
  quests().CheckMoveMapQuest(2);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(Record(2).State, 2);
  // The map id changes at once, while the scene load stays pending until the next step.
  EXPECT_EQ(db->currentMap(), 3);
  EXPECT_TRUE(tw.world().sceneLoadPending());
  // This step carries out the load, which runs the fixture's "Main" builder again.
  tw.Step();
  EXPECT_FALSE(tw.world().sceneLoadPending());
  // The manager is looked up again after the load instead of being kept from before it. Its lists
  // come from the saved records, so both completions have to show up there.
  QuestManager* fresh = QuestManager::Instance();
  fresh->InitQuest();
  EXPECT_EQ(fresh->completedQuest, std::vector<int>({1, 2}));
  EXPECT_TRUE(fresh->inProgressQuest.empty());
  // A walk that touched objects the load had replaced could show up as an error in the log, so the
  // log is checked as well.
  for (const auto& line : tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Six quests share the target WoodenSword and differ in type alone, so a check that ignored the
// type would complete several of them at once.
TEST_F(QuestBook, TargetChecksMatchTheirOwnTypeAndTheRowsStringId) {
  db->Quests.Entities = {Quest(1, "Equip", "GearEquip", "WoodenSword"),
                         Quest(2, "Use", "UseItem", "WoodenSword"),
                         Quest(3, "Slot", "QuickslotRegistItem", "WoodenSword"),
                         Quest(4, "Auto", "QuickslotSetAutoItem", "WoodenSword"),
                         Quest(5, "Friend", "FriendGearEquip", "WoodenSword"),
                         Quest(6, "Out", "TakeOutItemInWarehouse", "WoodenSword"),
                         Quest(7, "Map", "MoveMap", "Meadow")};
  // The check is held as a pointer to a member function, which lets one loop drive all seven.
  struct Case {
    void (QuestManager::*check)(int);
    int id;
    int completes;  // the quest it completes
  };
  const Case cases[] = {{&QuestManager::CheckGearEquipQuest, kSword, 1},
                        {&QuestManager::CheckUseItemQuest, kSword, 2},
                        {&QuestManager::CheckQuickSlotRegistItemQuest, kSword, 3},
                        {&QuestManager::CheckQuickSlotSetAutoItemQuest, kSword, 4},
                        {&QuestManager::CheckFriendGearEquipQuest, kSword, 5},
                        {&QuestManager::CheckTakeOutItemInWarehouseQuest, kSword, 6},
                        {&QuestManager::CheckMoveMapQuest, 2, 7}};
  // Records and lists are rebuilt each round, because the round before left one quest at State 2.
  // The inner loop then confirms that the other six did not move.
  for (const Case& c : cases) {
    db->userData.questData.clear();
    for (int id = 1; id <= 7; ++id) Give(id, 1);
    quests().InitQuest();
    (quests().*c.check)(c.id);
    for (int id = 1; id <= 7; ++id) EXPECT_EQ(Record(id).State, id == c.completes ? 2 : 1) << "quest " << id;
  }
}

// Goal 2 is reached in two steps, 0 to 1 and 1 to 2, and the second step also completes the quest.
// The quest with goal 0 is skipped by the counter and stays in progress.
TEST_F(QuestBook, CountersStopAtTheGoalWriteEachStepAndNeverCompleteAGoalOfZero) {
  db->Quests.Entities = {Quest(1, "Enhance", "Enhancement", "", 2), Quest(2, "Zero", "Enhancement", "", 0),
                         Quest(3, "Dungeon", "DungeonClear", "", 2)};
  Give(1, 1);
  Give(2, 1);
  Give(3, 1);
  quests().InitQuest();

  quests().CheckQuestEnhancementQuest();
  EXPECT_EQ(Record(1).Value, 1);
  EXPECT_EQ(Record(1).State, 1);
  EXPECT_EQ(MainSaves(), 1);
  quests().CheckQuestEnhancementQuest();
  EXPECT_EQ(Record(1).Value, 2);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(MainSaves(), 3);  // the step, then the completion
  // Nothing is left to count: quest 1 is completed and quest 2 has no goal, so neither a Value nor
  // the save count changes.
  quests().CheckQuestEnhancementQuest();
  EXPECT_EQ(Record(1).Value, 2);
  EXPECT_EQ(MainSaves(), 3);
  EXPECT_EQ(Record(2).Value, 0);
  EXPECT_EQ(Record(2).State, 1);
  EXPECT_EQ(Record(3).Value, 0);  // the other counters' quests are not counted

  // AdvanceQuestCounter returns how many quests it moved on; the filter picks quest 3 alone.
  EXPECT_EQ(quests().AdvanceQuestCounter(QuestManager::MissionTypeIs("DungeonClear")), 1);
  EXPECT_EQ(Record(3).Value, 1);
  // A record of State 2 is never counted, whatever its Value.
  db->userData.questData.push_back(QuestData{4, 2, 0});
  db->Quests.Entities.push_back(Quest(4, "Done", "DungeonClear", "", 5));
  // The id is put into the list by hand so that the walk reaches the completed record. The count
  // of 1 then belongs to quest 3, which goes from 1 to its goal of 2.
  quests().inProgressQuest.push_back(4);
  EXPECT_EQ(quests().AdvanceQuestCounter(QuestManager::MissionTypeIs("DungeonClear")), 1);
  EXPECT_EQ(Record(3).State, 2);
  EXPECT_EQ(Record(4).Value, 0);
}

// A kill row ties a quest to a monster by the quest's StringId, whatever the quest's MissionType
// is.
TEST_F(QuestBook, TheKillCounterRaisesEveryQuestWithAKillRowButCompletesOnlyKillQuests) {
  db->Quests.Entities = {Quest(1, "Hunt", "MonsterKill", "", 1), Quest(2, "Report", "Dialog", "Vigilante", 1),
                         Quest(3, "Other", "MonsterKill", "", 1)};
  db->QuestKills.Entities = {{"Hunt", "Slime"}, {"Report", "Slime"}, {"Other", "Wolf"}};
  for (int id : {1, 2, 3}) Give(id, 1);
  quests().InitQuest();
  // The first filter picks the quests to count and the second picks those that may complete on
  // reaching the goal. Hunt and Report both have a Slime row, giving two steps, but Report is a
  // "Dialog" quest and waits at 1 of 1.
  const int steps =
      quests().AdvanceQuestCounter(QuestManager::KillRowNames("Slime"), QuestManager::MissionTypeIs("MonsterKill"));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Record(1).State, 2);
  EXPECT_EQ(Record(2).Value, 1);
  EXPECT_EQ(Record(2).State, 1);
  EXPECT_EQ(Record(3).Value, 0);
  // The report quest then completes by talking, its kills counted.
  quests().CheckDialogQuest("Vigilante");
  EXPECT_EQ(Record(2).State, 2);
}

// The recorded Value mirrors the bag and can fall as well as rise, unlike the step counters.
TEST_F(QuestBook, DeliveryFollowsTheCarriedCountAndCompletionTakesEveryUnit) {
  QuestEntity delivery = Quest(1, "Bones", "Dialog", "Forge", 5);
  db->Quests.Entities = {delivery, Quest(2, "Plain", "Dialog", "Forge", 0)};
  // The drop row is what makes Bones a delivery. Both quests have the type "Dialog", and the row
  // names its quest by StringId.
  QuestDropEntity drop;
  drop.Quest = "Bones", drop.DropType = "MonsterDrop", drop.DropTarget = "Slime", drop.DropItem = "Bone";
  db->QuestDrops.Entities = {drop};
  Give(1, 1);
  Give(2, 1);
  quests().InitQuest();
  struct Case {
    std::vector<int> stacks;  // Bone entries carried
    int value;
  };
  // Stacks are added up and not capped at the goal of 5: 99 and 4 give 103. Going from 103 to 2
  // and then to 0 shows that the count is replaced, not accumulated.
  for (const Case& c : {Case{{3}, 3}, Case{{99, 4}, 103}, Case{{2}, 2}, Case{{}, 0}}) {
    db->userData.inventoryData.clear();
    for (int n : c.stacks) db->userData.inventoryData.push_back(ItemData{kBone, n});
    quests().CheckCollectItemQuest();
    EXPECT_EQ(Record(1).Value, c.value);
  }
  EXPECT_EQ(MainSaves(), 0);      // the recount writes nothing itself
  EXPECT_EQ(Record(2).Value, 0);  // no drop row: not recounted

  // Short of the goal the talk completes nothing; at the goal it takes the surplus too.
  db->userData.inventoryData = {ItemData{kBone, 4}, ItemData{kSword, 1}};
  // Four bones are one short, so the talk completes Plain, whose goal is 0, and leaves Bones open.
  quests().CheckCollectItemQuest();
  quests().CheckDialogQuest("Forge");
  EXPECT_EQ(Record(1).State, 1);
  EXPECT_EQ(Record(2).State, 2);
  // The two stacks hold 107 bones against a goal of 5. The sword between them checks that removing
  // entries does not take a neighbour.
  db->userData.inventoryData = {ItemData{kBone, 99}, ItemData{kSword, 1}, ItemData{kBone, 8}};
  quests().CheckCollectItemQuest();
  quests().CheckDialogQuest("Forge");
  EXPECT_EQ(Record(1).State, 2);
  ASSERT_EQ(db->userData.inventoryData.size(), 1u);
  EXPECT_EQ(db->userData.inventoryData[0].Id, kSword);
}

TEST_F(QuestBook, CompletingADeliveryWithNoneCarriedRemovesNothing) {
  // Its goal is met by a recorded value (the items left since); nothing is carried.
  db->Quests.Entities = {Quest(1, "Bones", "Dialog", "Forge", 2)};
  QuestDropEntity drop;
  drop.Quest = "Bones", drop.DropItem = "Bone";
  db->QuestDrops.Entities = {drop};
  // Value 2 is written straight into the record. CheckCollectItemQuest is not called afterwards,
  // because with an empty count it would put Value back to 0 and the goal would no longer be met.
  Give(1, 1, 2);
  db->userData.inventoryData = {ItemData{kPotion, 3}};
  quests().InitQuest();
  tw.ClearLogs();
  quests().CheckDialogQuest("Forge");
  EXPECT_EQ(Record(1).State, 2);
  ASSERT_EQ(db->userData.inventoryData.size(), 1u);
  EXPECT_EQ(db->userData.inventoryData[0].Number, 3);
  // The untouched potion stack would not reveal a failed attempt to remove bones, so the log is
  // searched too.
  EXPECT_FALSE(tw.LoggedContaining("RemoveItemByItemId"));
}

// No quest check is called directly here; the recounts and the use have to reach the quest book
// from the item manager's own methods.
TEST_F(QuestBook, TheItemStoreRecountsDeliveriesAndCountsUses) {
  db->Quests.Entities = {Quest(1, "Bones", "Dialog", "Forge", 5), Quest(2, "OpenABox", "UseItem", "NormalBox")};
  QuestDropEntity drop;
  drop.Quest = "Bones", drop.DropItem = "Bone";
  db->QuestDrops.Entities = {drop};
  Give(1, 1);
  Give(2, 1);
  quests().InitQuest();
  ItemManager* items = ItemManager::Instance();
  items->AddItem(kBone, 3, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);  // a monster drop
  EXPECT_EQ(Record(1).Value, 3);
  items->AddItem(kBone, 4, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  // The second add passes false as its last argument and is recounted like the first, so Value
  // goes 3, 7 and then 5 after the removal.
  EXPECT_EQ(Record(1).Value, 7);
  items->RemoveItemByItemId(kBone, 2);
  EXPECT_EQ(Record(1).Value, 5);
  items->curItemData.FollowInventory();  // the warehouse panel shows the bag
  // The 0 is a position in the bag, not an item id. Both adds share that one entry, since moving
  // it brings the count to 0.
  items->invenToWarehouseItemList = {0};
  items->MoveItemFromInventoryToWarehouse();
  EXPECT_EQ(Record(1).Value, 0);
  items->warehouseToInvenItemList = {0};
  items->MoveItemFromWarehouseToInventory();
  EXPECT_EQ(Record(1).Value, 5);

  items->AddItem(kBox, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  // Using the box from a quick slot counts as a "UseItem" event, which completes quest 2.
  items->UseItemAsQuickSlot(kBox);
  EXPECT_EQ(Record(2).State, 2);
}

}  // namespace
