// The buffs the main scene gives by the hero's situation: the town, how full
// the bag is and a broken weapon in hand.
#include <gtest/gtest.h>

#include "companion_fixture.h"
#include "items/carry_load.h"

namespace {

using companion_test::CompanionWorld;
using companion_test::kAnvil;
using companion_test::kBlade;
using companion_test::kSack;

using Strings = std::vector<std::string>;

class EnvironmentBuffs : public CompanionWorld {
 public:
  // The bag holds `number` units of a 1-weight item and the hero carries `capacity`.
  void Carry(int number, int capacity) {
    db->userData.inventoryData.clear();
    if (number > 0) {
      ItemData sack;
      sack.Id = kSack;
      sack.Number = number;
      db->userData.inventoryData.push_back(sack);
    }
    // Every buff change rebuilds the hero's stats: the capacity is set right before each test.
    player->carableWeight = capacity;
  }
  int Record(const std::string& type) const {
    const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, type);
    for (const BuffData& b : db->localData.buffData)
      if (b.Id == row->Id) return b.Duration;
    return INT_MIN;
  }
};

TEST_F(EnvironmentBuffs, LoadThresholdsEachTestedOnItsOwn) {
  struct Case {
    int carried, capacity;
    Strings active;
  };
  const Case cases[] = {
      {490, 1000, {}},
      {500, 1000, {"HeavyStep1"}},
      {799, 1000, {"HeavyStep1"}},
      {800, 1000, {"HeavyStep1", "HeavyStep2"}},
      {40, 50, {"HeavyStep1", "HeavyStep2"}},
      {990, 1000, {"HeavyStep1", "HeavyStep2"}},
      {1000, 1000, {"HeavyStep1", "HeavyStep2", "HeavyStep3"}},
      {1500, 1000, {"HeavyStep1", "HeavyStep2", "HeavyStep3"}},
      // Without a capacity: an empty bag is no load, anything in it is over every limit.
      {0, 0, {}},
      {1, 0, {"HeavyStep1", "HeavyStep2", "HeavyStep3"}},
      // And back below half: all three go.
      {100, 1000, {}},
  };
  for (const Case& c : cases) {
    Carry(c.carried, c.capacity);
    scene->HeavyBuff();
    EXPECT_EQ(ActiveBuffs(), c.active) << c.carried << " of " << c.capacity;
    EXPECT_EQ(db->localData.buffData.size(), c.active.size()) << c.carried << " of " << c.capacity;
  }
}

TEST(CarryLoad, OneRuleForTheBuffsAndTheBagPanel) {
  EXPECT_DOUBLE_EQ(CarryLoadPercent(40, 50), 80);
  EXPECT_DOUBLE_EQ(CarryLoadPercent(0, 0), 0);
  EXPECT_GT(CarryLoadPercent(0.1, 0), 100);
  EXPECT_GT(CarryLoadPercent(0.1, -5), 100);
}

TEST_F(EnvironmentBuffs, EveryQualifyingCallGrantsAfresh) {
  db->MagicBuffs.Entities[2].Duration = 60;  // HeavyStep1, timed here so that a restart shows
  Carry(600, 1000);
  scene->HeavyBuff();
  BaseBuff* first = buffs->FindBuff("HeavyStep1");
  ASSERT_NE(first, nullptr);
  tw.StepSeconds(5);
  EXPECT_LT(Record("HeavyStep1"), 60);
  Carry(600, 1000);
  scene->HeavyBuff();
  BaseBuff* again = buffs->FindBuff("HeavyStep1");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_GT(again->currentTime, 59);
  EXPECT_EQ(Record("HeavyStep1"), 59);  // its first tick ran inside the grant
  EXPECT_EQ(ActiveBuffs(), Strings{"HeavyStep1"});
}

TEST_F(EnvironmentBuffs, OnlyTheFirstWeaponInHandCounts) {
  auto weapon = [](int id, int slot, int broken) {
    ItemData d = Gear(id, static_cast<EquipSlot>(slot));
    d.EquipSlot = slot;
    d.BrokenLevel = broken;
    return d;
  };
  constexpr int kHand = static_cast<int>(EquipSlot::RightHand), kBag = -1;
  struct Case {
    const char* what;
    std::vector<ItemData> bag;
    bool active;
  };
  const Case cases[] = {
      {"broken in hand", {weapon(kBlade, kHand, 3)}, true},
      {"sound in hand", {weapon(kBlade, kHand, 0)}, false},
      {"broken in the bag only", {weapon(kBlade, kBag, 3)}, false},
      {"the first in hand is sound", {weapon(kAnvil, kHand, 0), weapon(kBlade, kHand, 3)}, false},
      {"broken in hand, sound in the bag", {weapon(kAnvil, kBag, 0), weapon(kBlade, kHand, 1)}, true},
      {"nothing in hand", {}, false},
  };
  for (const Case& c : cases) {
    db->userData.inventoryData = c.bag;
    scene->WeaponBreakBuff();
    EXPECT_EQ(buffs->FindBuff("WeaponBreak") != nullptr, c.active) << c.what;
    EXPECT_EQ(ActiveBuffs().size(), c.active ? 1u : 0u) << c.what;
  }
}

TEST_F(EnvironmentBuffs, TheTownBuffFollowsTheTownFlag) {
  for (bool town : {true, true, false, false, true}) {
    scene->inTown = town;
    scene->TownBuff();
    EXPECT_EQ(ActiveBuffs(), town ? Strings{"TownBuff"} : Strings{}) << town;
  }
}

}  // namespace
