// The companion's stat block, by its own rules rather than the hero's.
#include <gtest/gtest.h>

#include "companion_fixture.h"

namespace {

using companion_test::CompanionWorld;
using companion_test::kBow;
using companion_test::kCharm;
using companion_test::kRune;
using companion_test::kScout;
using companion_test::kVolley;

class CompanionStats : public CompanionWorld {};

// Fixture constants: 3 attribute points per derived point (2 levels per accuracy
// point), 1 capacity per strength, speed 2; the regeneration period is 10 s here.
// The scout: Str 9, Dex 12, Con 10, Int 7, Wis 6.
TEST_F(CompanionStats, AScoutWithABowAndACharm) {
  Constant(ConstantName::HpRegenTime, 10);
  db->userData.Level = 3;
  ItemData spare = Gear(kCharm, EquipSlot::Head);
  spare.EquipSlot = -1;  // carried, not worn
  Allince* a = Summon(kScout, {Gear(kBow, EquipSlot::RightHand, 5, kRune), Gear(kCharm, EquipSlot::Finger0), spare});
  ASSERT_NE(a, nullptr);

  EXPECT_EQ(a->level, 3);
  EXPECT_EQ(a->rangeAttack, 6);
  EXPECT_EQ(a->meleeAttack, 0);
  // The bow's ExtraDamage 4 feeds both kinds of blow.
  EXPECT_EQ(a->meleeExtraDamage, 4 + 9 / 3);
  EXPECT_EQ(a->rangeExtraDamage, 4 + 12 / 3);
  // The charm's MagicDamage counts.
  EXPECT_EQ(a->magicExtraDamage, 3 + 7 / 3);
  EXPECT_EQ(a->accuracy, 5 / 2 + 12 / 3 + 3 / 2);
  // The bow row of Characters; the rune's MaxHp does nothing on a companion.
  EXPECT_EQ(a->startHealth, 80 + 10 * 2);
  EXPECT_EQ(a->startMana, 40 + 6 * 2);
  EXPECT_EQ(a->attackRange, 3);
  EXPECT_EQ(a->health(), a->startHealth);
  EXPECT_EQ(a->mana(), a->startMana);
  // 99 % of the base period.
  EXPECT_FLOAT_EQ(a->hpRegenTime, 9.9f);
  EXPECT_FLOAT_EQ(a->originalHpRegenTime, 10);
  // The charm's MoveSpeed is kept but changes nothing.
  EXPECT_FLOAT_EQ(a->moveSpeedBonus, 20);
  EXPECT_FLOAT_EQ(a->moveSpeed, 2);
  EXPECT_EQ(a->carableWeight, 9);
  EXPECT_EQ(a->magicId, kVolley);
  EXPECT_FLOAT_EQ(a->attackSpeed, 1);
  EXPECT_FLOAT_EQ(a->attackAnimationDelay, 0.3f);
}

TEST_F(CompanionStats, RuneWordsByKind) {
  // Differences from the same scout without the rune.
  struct Case {
    const char* kind;
    int strength, melee, range, magic, health, critical;
  };
  const Case cases[] = {
      {"Str", 3, 1, 0, 0, 0, 0},  // Str 9 + 3 = 12: one more melee point
      {"ExtraDamage", 0, 0, 3, 0, 0, 0},  // only its own attack type's
      {"MagicDamage", 0, 0, 0, 3, 0, 0},
      {"MaxHp", 0, 0, 0, 0, 0, 0},
      {"MeleeDamage", 0, 0, 0, 0, 0, 0},
      {"RangeDamage", 0, 0, 0, 0, 0, 0},
      {"CriticalRate", 0, 0, 0, 0, 0, 0},
      {"NoSuchKind", 0, 0, 0, 0, 0, 0},
  };
  Allince* a = Summon(kScout, {Gear(kBow, EquipSlot::RightHand)});
  ASSERT_NE(a, nullptr);
  const int strength = a->strength, melee = a->meleeExtraDamage, range = a->rangeExtraDamage,
            magic = a->magicExtraDamage, health = a->startHealth, critical = a->criticalRate;
  db->userData.friendData.back().friendInventoryData[0].Rune = kRune;
  for (const Case& c : cases) {
    db->RuneWords.Entities.back().RuneWordEffectType = c.kind;
    db->RuneWords.Entities.back().RuneWordEffectValue = 3;
    a->ResetMyStat();
    EXPECT_EQ(a->strength - strength, c.strength) << c.kind;
    EXPECT_EQ(a->meleeExtraDamage - melee, c.melee) << c.kind;
    EXPECT_EQ(a->rangeExtraDamage - range, c.range) << c.kind;
    EXPECT_EQ(a->magicExtraDamage - magic, c.magic) << c.kind;
    EXPECT_EQ(a->startHealth - health, c.health) << c.kind;
    EXPECT_EQ(a->criticalRate - critical, c.critical) << c.kind;
  }
}

TEST_F(CompanionStats, NoBuffOfTheHeroReachesIt) {
  player->buffMeleeDamage = 50;
  player->buffMoveSpeed = 100;
  player->buffReduceRegenTime = 50;
  Allince* a = Summon(kScout);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->meleeExtraDamage, 9 / 3);
  EXPECT_FLOAT_EQ(a->moveSpeed, 2);
  EXPECT_FLOAT_EQ(a->hpRegenTime, 5 - 5 / 100.0f);
}

}  // namespace
