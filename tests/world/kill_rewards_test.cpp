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
  std::vector<std::pair<float, float>> floatBounds;
  float Range(float a, float b) override {
    floatBounds.emplace_back(a, b);
    return ScriptedRandom::Range(a, b);
  }
  using ScriptedRandom::Range;
};

struct Rewards : MonsterWorld {
  BoundsRandom* draws = nullptr;
  Enemy* slime = nullptr;
  explicit Rewards(int level = 2) {
    db->Maps.Entities[1].Level = level;
    slime = Make("GreenSlime");
    auto r = std::make_unique<BoundsRandom>();
    draws = r.get();
    tw.world().SetRandom(std::move(r));
    files->Clear();
  }
};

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
    r.draws->PushInt(50000);
    r.slime->DropGold();
    EXPECT_EQ(r.db->userData.Gold, 0);
    EXPECT_TRUE(r.draws->floatBounds.empty());
    EXPECT_EQ(r.MainSaves(), 0);
  }
  {
    Rewards r(1);  // the base is -20: refused by the purse
    r.draws->PushInt(0);
    r.slime->DropGold();
    EXPECT_EQ(r.db->userData.Gold, 0);
    EXPECT_TRUE(r.tw.LoggedContaining("negative gold"));
    EXPECT_EQ(r.MainSaves(), 0);
  }
}

MissionData Mission(int state, int monsterId, int goal, int value) {
  MissionData m;
  m.State = state;
  m.MonsterId = monsterId;
  m.Goal = goal;
  m.Value = value;
  return m;
}

TEST(KillRewardsMission, OnlyTheFirstOngoingMissionForThisMonsterCounts) {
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
    EXPECT_EQ(r.MainSaves(), c.saved ? 1 : 0);
  }
}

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
  r.db->userData.questData = {QuestData{1, 1, 1}, QuestData{2, 1, 0}, QuestData{3, 1, 0}, QuestData{4, 1, 2}};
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
  for (int i = 0; i < 16; ++i) r.draws->PushInt(0);
  r.slime->DropItem();
  EXPECT_EQ(r.draws->pendingInts(), 1u);
  EXPECT_TRUE(r.db->userData.inventoryData.empty());
}

}  // namespace
