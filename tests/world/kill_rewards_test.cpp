/*
 * Checks what the death of a slime pays: gold, mission and quest progress, item drops and
 * quest-item drops. A test builds a fresh Rewards or Drops world, queues the random draws the
 * reward should take, calls one reward method of the slime directly, and then reads the user data
 * and the number of saves. The queue has to be filled after the world is built and before the
 * call. Draws left over, or the recorded bounds, tell how many rolls the method really took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "monster_fixture.h"
#include "progression/quest_manager.h"

namespace {

using monster_test::Item;
using monster_test::kMeadow;
using monster_test::MonsterWorld;

// Scripted draws that also keep the bounds of every float draw asked for.
class BoundsRandom : public engine::ScriptedRandom {
 public:
  // Filled in call order, so its size is the number of float draws and an empty list means the
  // code never got that far.
  std::vector<std::pair<float, float>> floatBounds;
  // Notes the bounds and hands the call on, so the caller still receives the queued value.
  // Overriding one overload hides the base's others, hence the using declaration below.
  float Range(float a, float b) override {
    floatBounds.emplace_back(a, b);
    return ScriptedRandom::Range(a, b);
  }
  using ScriptedRandom::Range;
};

// One GreenSlime with the map's level and the random source under the test's control.
struct Rewards : MonsterWorld {
  // Borrowed: the world owns the generator once SetRandom has taken it.
  BoundsRandom* draws = nullptr;
  Enemy* slime = nullptr;
  // The slime is made before the scripted source goes in, so draws taken while building it cannot
  // use up queued values or show in floatBounds. Clearing the files comes last so that saves made
  // during setup are not counted.
  explicit Rewards(int level = 2) {
    db->Maps.Entities[1].Level = level;
    slime = Make("GreenSlime");
    auto r = std::make_unique<BoundsRandom>();
    draws = r.get();
    tw.world().SetRandom(std::move(r));
    files->Clear();
  }
};

// The bounds are 90% and 110% of the level's base: for level 2 the base is 67, giving 60.3 to
// 73.7. The draw is then rounded with halves to even, so 148.5 pays 148 while 445.5 pays 446.
TEST(KillRewardsGold, HalfTheKillsPayAroundTheLevelsBase) {
  struct Case {
    int level;
    float low, high;
    int gold;  // the top of the range, halves to even
  } cases[] = {{2, 60.3f, 73.7f, 74},    {3, 121.5f, 148.5f, 148}, {5, 214.2f, 261.8f, 262},
               {10, 364.5f, 445.5f, 446}, {30, 647.1f, 790.9f, 791}, {50, 796.5f, 973.5f, 974}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Rewards r(c.level);
    // The int roll decides whether gold is paid at all. 49999 is the last one that pays, since
    // 50000 pays nothing in the next test.
    r.draws->PushInt(49999);
    r.draws->PushFloat(c.high);
    r.slime->DropGold();
    ASSERT_EQ(r.draws->floatBounds.size(), 1u);
    EXPECT_NEAR(r.draws->floatBounds[0].first, c.low, 1e-3);
    EXPECT_NEAR(r.draws->floatBounds[0].second, c.high, 1e-3);
    EXPECT_EQ(r.db->userData.Gold, c.gold);
    EXPECT_EQ(r.MainSaves(), 1);  // on disk at once
  }
}

TEST(KillRewardsGold, LevelTwoReachesBothEndsLevelOneAndTheOtherHalfPayNothing) {
  for (auto [draw, gold] : {std::pair{60.3f, 60}, {73.7f, 74}}) {
    Rewards r(2);
    r.draws->PushInt(0);
    r.draws->PushFloat(draw);
    r.slime->DropGold();
    EXPECT_EQ(r.db->userData.Gold, gold);
  }
  {
    Rewards r(2);
    // A failed chance roll ends the matter before the amount is drawn, so no bounds are recorded
    // and nothing is written.
    r.draws->PushInt(50000);
    r.slime->DropGold();
    EXPECT_EQ(r.db->userData.Gold, 0);
    EXPECT_TRUE(r.draws->floatBounds.empty());
    EXPECT_EQ(r.MainSaves(), 0);
  }
  {
    Rewards r(1);  // the base is -20: refused by the purse
    // 0 passes the chance roll, so the missing gold is due to the refusal and not to the dice.
    r.draws->PushInt(0);
    r.slime->DropGold();
    EXPECT_EQ(r.db->userData.Gold, 0);
    EXPECT_TRUE(r.tw.LoggedContaining("negative gold"));
    EXPECT_EQ(r.MainSaves(), 0);
  }
}

// In the cases below State 1 is ongoing and 2 is finished; Value is the progress towards Goal.
MissionData Mission(int state, int monsterId, int goal, int value) {
  MissionData m;
  m.State = state;
  m.MonsterId = monsterId;
  m.Goal = goal;
  m.Value = value;
  return m;
}

// The search ends at the first mission with State 1, whichever monster it wants. In "not the first
// ongoing" the slime's own mission at index 2 stays at 0, because the ongoing one before it wants
// monster 3.
TEST(KillRewardsMission, OnlyTheFirstOngoingMissionForThisMonsterCounts) {
  // kSlime has to be the Id the fixture gives GreenSlime; kOther only has to differ from it.
  constexpr int kSlime = 1, kOther = 3;
  struct Case {
    const char* name;
    std::vector<MissionData> missions;
    std::vector<int> values;
    bool saved;
  } cases[] = {
      {"no missions", {}, {}, false},
      {"this monster", {Mission(1, kSlime, 3, 1)}, {2}, true},
      {"at its goal", {Mission(1, kSlime, 3, 3)}, {3}, false},
      {"another monster", {Mission(1, kOther, 3, 0)}, {0}, false},
      {"not the first ongoing", {Mission(0, kSlime, 3, 0), Mission(1, kOther, 3, 0), Mission(1, kSlime, 3, 0)},
       {0, 0, 0}, false},
      {"first ongoing after a finished one", {Mission(2, kSlime, 3, 3), Mission(1, kSlime, 3, 0)}, {3, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewards r;
    r.db->userData.missionData = c.missions;
    r.slime->MissionMonsterKill();
    std::vector<int> values;
    for (const MissionData& m : r.db->userData.missionData) values.push_back(m.Value);
    EXPECT_EQ(values, c.values);
    // A save follows only a changed value: a mission already at 3 of 3 is left as it is and writes
    // nothing.
    EXPECT_EQ(r.MainSaves(), c.saved ? 1 : 0);
  }
}

// The StringId ties a quest to its QuestKills rows, while the user data and the in-progress list
// go by Id.
QuestEntity Quest(int id, const char* stringId, const char* missionType, int goal) {
  QuestEntity q;
  q.Id = id;
  q.StringId = stringId;
  q.MissionType = missionType;
  q.MissionValue = goal;
  return q;
}

TEST(KillRewardsQuests, KillQuestsCountAndTheMonsterKillOnesCompleteAtTheirGoal) {
  Rewards r;
  r.db->Quests.Entities = {Quest(1, "Hunt", "MonsterKill", 2), Quest(2, "Gather", "CollectItem", 5),
                           Quest(3, "Other", "MonsterKill", 2), Quest(4, "Full", "MonsterKill", 2)};
  QuestKillEntity k1{"Hunt", "GreenSlime"}, k2{"Gather", "GreenSlime"}, k3{"Other", "Goblin"}, k4{"Full", "GreenSlime"};
  r.db->QuestKills.Entities = {k1, k2, k3, k4};
  // The fields are Id, State and Value. Hunt starts one short of its goal of 2, so this kill
  // completes it; Full starts at its goal.
  r.db->userData.questData = {QuestData{1, 1, 1}, QuestData{2, 1, 0}, QuestData{3, 1, 0}, QuestData{4, 1, 2}};
  // All four are in progress, so the different outcomes come from the monster, the quest type or
  // the count alone.
  QuestManager::Instance()->inProgressQuest = {1, 2, 3, 4};
  r.slime->QuestMonsterKill();
  const auto& q = r.db->userData.questData;
  EXPECT_EQ(q[0].Value, 2);
  EXPECT_EQ(q[0].State, 2);  // completed within the kill
  EXPECT_EQ(q[1].Value, 1);  // counted after the completion, but not of the completing type
  EXPECT_EQ(q[1].State, 1);
  EXPECT_EQ(q[2].Value, 0);
  EXPECT_EQ(q[3].Value, 2);  // full: left alone, not completed by this kill
  EXPECT_EQ(q[3].State, 1);
  EXPECT_GE(r.MainSaves(), 2);
}

TEST(KillRewardsDrops, AnEmptyRowStillDrawsFifteenTimes) {
  Rewards r;
  // One more than the fifteen rolls, so exactly one left over proves the count. A roll of 0 is
  // under every tier's limit, so the empty bag is due to the empty columns.
  for (int i = 0; i < 16; ++i) r.draws->PushInt(0);
  r.slime->DropItem();
  EXPECT_EQ(r.draws->pendingInts(), 1u);
  EXPECT_TRUE(r.db->userData.inventoryData.empty());
}

// Drop columns of the slime: column 0 of each tier names an item of its own.
struct Drops : Rewards {
  static constexpr int kHerb = 601, kPotion = 602, kRing = 603, kRune = 604, kBook = 605;
  // The slime exists before its row is filled here, so these tests rely on the drop columns being
  // read at the time of the drop.
  Drops() {
    db->Items.Entities.insert(db->Items.Entities.end(), {Item(kHerb, "Herb"), Item(kPotion, "Potion"),
                                                         Item(kRing, "Ring"), Item(kRune, "Rune"), Item(kBook, "Book")});
    MonsterEntity& m = db->Monsters.Entities[0];
    m.VeryCommonlyDrop0 = "Herb";
    m.CommonlyDrop0 = "Potion";
    m.UncommonlyDrop0 = "Ring";
    m.RarelyDrop0 = "Rune";
    m.VeryRarelyDrop0 = "Book";
    MakeHero();
    files->Clear();
  }
  // Counts bag entries with this Id, not the Number stacked in them.
  int Count(int itemId) const {
    int n = 0;
    for (const ItemData& i : db->userData.inventoryData) n += i.Id == itemId;
    return n;
  }
};

TEST(KillRewardsDrops, EachTierSucceedsAtItsLimitAndFailsAboveIt) {
  struct Tier {
    int roll;  // the tier's column 0 among the fifteen rolls
    // The highest roll that still drops: 9999 gives the Potion, 10000 does not.
    int limit;
    int item;
  } tiers[] = {{0, 29999, Drops::kHerb}, {3, 9999, Drops::kPotion}, {6, 999, Drops::kRing},
               {9, 99, Drops::kRune},    {12, 9, Drops::kBook}};
  for (const Tier& t : tiers) {
    for (int above : {0, 1}) {
      SCOPED_TRACE("roll " + std::to_string(t.roll) + (above ? " above" : " at") + " its limit");
      Drops d;
      // The five tiers roll three columns each, so column 0 of the third tier is roll 6. The other
      // rolls are 99999, above every limit, so only the roll under test can add an item.
      for (int r = 0; r < 15; ++r) d.draws->PushInt(r == t.roll ? t.limit + above : 99999);
      d.slime->DropItem();
      EXPECT_EQ(d.draws->pendingInts(), 0u);
      EXPECT_EQ(d.db->userData.inventoryData.size(), above ? 0u : 1u);
      EXPECT_EQ(d.Count(t.item), above ? 0 : 1);
    }
  }
}

// The weight is compared before an item is added, not after. With drops of 10 and a capacity of
// 25, the bag weighs 0, 10 and 20 before the first three, which go in; at 30 the fourth is
// refused.
TEST(KillRewardsDrops, DropsWaitForTheFlushAndStopWhenTheBagFills) {
  struct Case {
    const char* name;
    int entries;       // already in the bag (of 30)
    float itemWeight;  // every drop's
    int capacity;      // the hero's carrying weight
    size_t added;
  } cases[] = {
      {"room for all", 0, 0, 1000, 5},
      {"one free entry", 29, 0, 1000, 1},
      {"a full bag", 30, 0, 1000, 0},
      {"weight below the capacity until the third", 0, 10, 25, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drops d;
    d.scene->player->carableWeight = c.capacity;
    for (ItemEntity& i : d.db->Items.Entities) i.Weight = c.itemWeight;
    for (int i = 0; i < c.entries; ++i) d.db->userData.inventoryData.push_back({501, 1, 0, -1, 0, -1, 0});
    for (int r = 0; r < 15; ++r) d.draws->PushInt(0);  // every roll succeeds
    d.slime->DropItem();
    EXPECT_EQ(d.db->userData.inventoryData.size() - static_cast<size_t>(c.entries), c.added);
    EXPECT_EQ(d.MainSaves(), 0);  // marked for the flush, not written
    if (c.added == 0) continue;
    EXPECT_TRUE(d.db->userDataDirty);
    // Has to cover a whole flush interval, or the save expected next would not have happened yet.
    d.tw.StepSeconds(3.1);
    EXPECT_GE(d.MainSaves(), 1);  // the flush wrote them
    EXPECT_FALSE(d.db->userDataDirty);
  }
}

QuestEntity DropQuest(int id, const char* stringId, int goal) {
  QuestEntity q;
  q.Id = id;
  q.StringId = stringId;
  q.MissionType = "CollectItem";
  q.MissionValue = goal;
  return q;
}

// The roll is taken before the need is checked: with 2 of 2 carried the draw is used up and
// nothing is added. A target that does not match takes no draw. The stage line is logged even for
// another map, the monster line only for a matching monster.
TEST(KillRewardsQuestDrops, MonsterAndStageDropsByTheirTargetRateAndNeed) {
  struct Case {
    const char* name;
    const char* dropType;
    const char* target;
    std::vector<int> draws;  // one per matching quest
    int carried;             // of the goal of 2
    int added;
    std::vector<std::string> lines;
  } cases[] = {
      {"this monster, the roll under the rate", "MonsterDrop", "GreenSlime", {49}, 0, 1, {"몬스터 드롭"}},
      {"this monster, the roll at the rate", "MonsterDrop", "GreenSlime", {50}, 0, 0, {"몬스터 드롭"}},
      {"this monster, enough carried", "MonsterDrop", "GreenSlime", {0}, 2, 0, {"몬스터 드롭"}},
      {"another monster", "MonsterDrop", "Goblin", {}, 0, 0, {}},
      {"this map", "StageDrop", "Meadow", {0}, 1, 1, {"지역 드롭", "지역 드롭 OK"}},
      {"another map", "StageDrop", "Town", {}, 0, 0, {"지역 드롭"}},
      {"a kind of drop there is not", "ChestDrop", "GreenSlime", {}, 0, 0, {}},
  };
  constexpr int kJelly = 610;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drops d;
    d.db->Items.Entities.push_back(Item(kJelly, "Jelly"));
    // Stacking lets a new jelly join those carried, so the check below sums Number instead of
    // counting entries.
    d.db->Items.Entities.back().Overlap = true;
    d.db->Items.Entities.back().OverlapMaxNumber = 99;
    d.db->Quests.Entities = {DropQuest(1, "Jellies", 2)};
    d.db->QuestDrops.Entities = {QuestDropEntity{"Jellies", c.dropType, c.target, "Jelly", 50}};
    d.db->userData.questData = {QuestData{1, 1, 0}};
    if (c.carried) d.db->userData.inventoryData.push_back({kJelly, c.carried, 0, -1, 0, -1, 0});
    QuestManager::Instance()->inProgressQuest = {1};
    for (int v : c.draws) d.draws->PushInt(v);
    d.draws->PushInt(0);  // a draw too many stays
    d.tw.ClearLogs();
    d.slime->QuestDrop();
    EXPECT_EQ(d.draws->pendingInts(), 1u);
    int carried = 0;
    for (const ItemData& i : d.db->userData.inventoryData) carried += i.Id == kJelly ? i.Number : 0;
    EXPECT_EQ(carried, c.carried + c.added);
    std::vector<std::string> lines;
    for (const auto& l : d.tw.logs())
      if (l.text.find("드롭") != std::string::npos) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(d.MainSaves(), 0);
  }
}

}  // namespace
