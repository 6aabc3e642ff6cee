/*
 * Checks the hero's blow and the damage it takes by replaying scripted random draws and comparing
 * both the outcome and the ranges that were asked for. Each test spawns its hero first and scripts
 * the RecordingRandom afterwards, so draws made during set-up can't use up the script. DoDamage
 * draws a hit, then a weapon roll, a bonus for each matching target kind and a critical, and runs
 * the weapon's procs last. The remaining tests start at OnDamage and follow the loss through the
 * shield to the stored health and the bars over the head.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/numbers.h"
#include "engine/ui/slider.h"
#include "world/hero_fixture.h"

namespace {

using hero_test::HeroWorld;
using hero_test::RecordingRandom;
using Calls = std::vector<std::string>;

TEST(PlayerBlow, HitChanceRunsFromFiftyToNinetyFiveInSinglePrecision) {
  HeroWorld w;
  Player* hero = w.Spawn();
  struct Case {
    int hero, enemy, bonus;
    const char* text;
  };
  // The expected values fit 95 minus 5 for each level the enemy is ahead, held between 50 and 95.
  // An enemy two levels up gives 95 - 10 = 85; ten levels up would give 45 and is held at 50; a
  // bonus on top of a lead can't pass 95.
  for (const Case& c : {Case{10, 12, 0, "85"}, Case{10, 20, 0, "50"}, Case{10, 5, 3, "95"}, Case{10, 10, 0, "95"},
                        Case{10, 11, 0, "90"}, Case{1, 11, 0, "50"}}) {
    float chance = hero->CalculateHitChance(c.hero, c.enemy, c.bonus);
    EXPECT_EQ(engine::FloatText(chance), c.text) << c.hero << " vs " << c.enemy << " +" << c.bonus;
  }
}

TEST(PlayerBlow, AHitLandsOnlyBelowTheChanceOnADrawThatIncludesBothEnds) {
  HeroWorld w;
  Player* hero = w.Spawn();
  RecordingRandom& r = w.Scripted();
  // A draw has to be strictly below the chance: 84.99 hits at 85 and 85 itself misses. The range
  // includes its upper end, so a 100 can come up and misses even at the highest chance of 95.
  r.floats = {0, 84.99f, 85, 100};
  EXPECT_TRUE(hero->TryHit(85));
  EXPECT_TRUE(hero->TryHit(85));
  EXPECT_FALSE(hero->TryHit(85));
  EXPECT_FALSE(hero->TryHit(95));
  EXPECT_EQ(r.calls, Calls(4, "float 0..100"));
}

// One scripted blow. The defaults describe a plain hit: a float of 0 always lands and a critical
// rate of 0 never triggers. `dealt` is the health the target loses, and `calls` lists the exact
// ranges drawn, in order, so an extra, missing or reordered draw fails the case.
struct BlowCase {
  const char* name;
  int meleeAttack = 5, extra = 0;
  bool weapon = true;
  int enchant = 0, broken = 0;
  bool undeadTarget = false, demonTarget = false, heroUndead = false, heroDemon = false;
  int criticalRate = 0, criticalDamage = 50;
  std::vector<int> ints;
  std::vector<float> floats{0};
  int dealt = 0;
  Calls calls;
};

TEST(PlayerBlow, TheBlowDrawsInOrderAndAddsItsParts) {
  const std::string hit = "float 0..100", crit = "int 0..100", bonus = "int 1..11";
  std::vector<BlowCase> cases;
  auto add = [&](BlowCase c) { cases.push_back(std::move(c)); };
  // Integer ranges leave out their upper end, so an attack of 7 must ask for 1..8 to be able to
  // roll a 7.
  add({.name = "the top roll counts", .meleeAttack = 7, .ints = {7, 99}, .dealt = 7, .calls = {hit, "int 1..8", crit}});
  add({.name = "enchant adds to the roll",
       .meleeAttack = 4,
       .enchant = 3,
       .ints = {2, 99},
       .dealt = 5,
       .calls = {hit, "int 1..5", crit}});
  // The roll of 3 less 5 for the breakage would be negative. The weapon's part is held at 1 and
  // the extra 2 comes on top, which makes 3.
  add({.name = "a broken 5 still gives 1",
       .meleeAttack = 3,
       .extra = 2,
       .broken = 5,
       .ints = {3, 99},
       .dealt = 3,
       .calls = {hit, "int 1..4", crit}});
  add({.name = "no weapon, no roll", .extra = 4, .weapon = false, .ints = {99}, .dealt = 4, .calls = {hit, crit}});
  // With an attack of 0 the weapon still gives 1, but without a draw: the hit is followed directly
  // by the critical.
  add({.name = "no attack value rolls 1", .meleeAttack = 0, .ints = {99}, .dealt = 1, .calls = {hit, crit}});
  // The roll of 5 plus separate bonuses of 10 and 1 makes 16. A single shared bonus draw would
  // shift the 99 meant for the critical.
  add({.name = "undead and demon bonuses, each its own draw",
       .meleeAttack = 5,
       .undeadTarget = true,
       .demonTarget = true,
       .heroUndead = true,
       .heroDemon = true,
       .ints = {5, 10, 1, 99},
       .dealt = 16,
       .calls = {hit, "int 1..6", bonus, bonus, crit}});
  // A bonus needs both the target's kind and the hero's matching flag. Here each side has one that
  // the other lacks, so no bonus is drawn.
  add({.name = "an undead target without the hero's bonus",
       .meleeAttack = 5,
       .undeadTarget = true,
       .heroDemon = true,
       .ints = {5, 99},
       .dealt = 5,
       .calls = {hit, "int 1..6", crit}});
  // The critical part is rounded by itself before it is added: half of 5 is 2.5, which goes to the
  // even 2, giving 7. In the next case half of 7 is 3.5, which goes to 4, giving 11.
  add({.name = "critical 50% of 5 halves to even",
       .meleeAttack = 5,
       .criticalRate = 5,
       .ints = {5, 4},
       .dealt = 7,
       .calls = {hit, "int 1..6", crit}});
  add({.name = "critical 50% of 7 halves to even",
       .meleeAttack = 7,
       .criticalRate = 5,
       .ints = {7, 0},
       .dealt = 11,
       .calls = {hit, "int 1..8", crit}});
  // The critical draw must be below the rate, so a 5 against a rate of 5 is an ordinary blow.
  add({.name = "critical missed at the rate",
       .meleeAttack = 7,
       .criticalRate = 5,
       .ints = {7, 5},
       .dealt = 7,
       .calls = {hit, "int 1..8", crit}});
  add({.name = "a negative blow deals 0",
       .extra = -3,
       .weapon = false,
       .ints = {99},
       .dealt = 0,
       .calls = {hit, crit}});
  add({.name = "a miss draws nothing more", .meleeAttack = 7, .floats = {95}, .dealt = 0, .calls = {hit}});

  for (const BlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeroWorld w;
    if (c.weapon) {
      ItemEntity sword;
      sword.Id = 1, sword.Type = "Sword", sword.Attack = c.meleeAttack;
      w.db->Items.Entities = {sword};
      w.db->userData.inventoryData = {
          ItemData{1, 1, c.enchant, static_cast<int>(EquipSlot::RightHand), c.broken, -1, 0}};
    }
    Player* hero = w.Spawn();
    // Spawn has worked out the stats from the tables, so the case's values go in afterwards, and
    // no stat rebuild may come between here and the blow. Enchant and breakage are not set here;
    // the blow takes them from the worn item.
    hero->meleeAttack = c.meleeAttack;
    hero->meleeExtraDamage = c.extra;
    hero->undeadExtraDamage = c.heroUndead;
    hero->demonExtraDamage = c.heroDemon;
    hero->criticalRate = c.criticalRate;
    hero->criticalDamage = c.criticalDamage;
    Enemy* target = w.Target({0.5f, 0, 0}, 1000);
    target->undead = c.undeadTarget;
    target->demon = c.demonTarget;
    hero->targetEntity = target;
    RecordingRandom& r = w.Scripted();
    r.ints.assign(c.ints.begin(), c.ints.end());
    r.floats.assign(c.floats.begin(), c.floats.end());
    w.tw.ClearLogs();

    hero->DoDamage();
    EXPECT_EQ(1000 - target->health(), c.dealt);
    EXPECT_EQ(r.calls, c.calls);
    EXPECT_TRUE(w.tw.Logged("Hit Chance: 95%"));
    // More than one draw means the hit landed. The sound belongs to the hit and not to the damage,
    // so the blow that deals 0 plays it too.
    EXPECT_EQ(w.Played("MonsterHit"), c.calls.size() > 1 ? 1 : 0);
  }
}

TEST(PlayerBlow, TheLogLineCarriesTheChanceInItsShortestForm) {
  HeroWorld w;
  Player* hero = w.Spawn();
  hero->level = 10;
  hero->accuracy = 0;
  // The 12 is the enemy's level, two above the hero's, so the chance is 95 - 2 x 5 = 85.
  hero->targetEntity = w.Target({0.5f, 0, 0}, 100, 12);
  w.tw.ClearLogs();
  hero->DoDamage();
  EXPECT_TRUE(w.tw.Logged("Hit Chance: 85%"));
}

TEST(PlayerBlow, NothingHappensWithoutALiveTargetOrWhilePaused) {
  enum class Gate { TargetDead, TargetGone, TargetGoing, HeroDead, Paused };
  for (Gate gate : {Gate::TargetDead, Gate::TargetGone, Gate::TargetGoing, Gate::HeroDead, Gate::Paused}) {
    SCOPED_TRACE(static_cast<int>(gate));
    HeroWorld w;
    Player* hero = w.Spawn();
    Enemy* target = w.Target({0.5f, 0, 0}, 10);
    hero->targetEntity = target;
    switch (gate) {
      case Gate::TargetDead: target->OnDamage(10, {}, {}); break;
      case Gate::TargetGone: engine::Destroy(target->gameObject()), w.tw.Step(); break;
      case Gate::TargetGoing: engine::Destroy(target->gameObject()); break;  // marked, still there this frame
      case Gate::HeroDead: hero->dead(true); break;
      case Gate::Paused: w.gm->isGameActive = false; break;
    }
    RecordingRandom& r = w.Scripted();
    w.tw.ClearLogs();
    hero->DoDamage();
    // No draw and no log line: the blow has to turn back before its first random number, or later
    // draws would shift.
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FALSE(w.tw.LoggedContaining("Hit Chance"));
  }
}

TEST(PlayerBlow, ProcsRunAfterAKillWhoseDropsMoveTheBag) {
  HeroWorld w;
  ItemEntity sword;
  sword.Id = 1, sword.Type = "Sword", sword.Attack = 3;
  w.db->Items.Entities = {sword};
  RuneWordEntity absorb;
  absorb.Id = 4, absorb.RuneWordEffectType = "HPAbsorb", absorb.RuneWordEffectValue = 3;
  absorb.RuneWordEffectUpgradeValue = 2;
  w.db->RuneWords.Entities = {absorb};
  w.db->userData.inventoryData = {ItemData{1, 1, 2, static_cast<int>(EquipSlot::RightHand), 0, 4, 1}};
  // Leaves little or no spare room, so the 500 pushes during the kill move the vector's storage. A
  // reference to the weapon's entry held across the kill would then dangle.
  w.db->userData.inventoryData.shrink_to_fit();
  Player* hero = w.Spawn();
  hero->health(10);
  Enemy* target = w.Target({0.5f, 0, 0}, 1);
  // The kill's drops land in the bag, which moves to new storage.
  target->OnDeath.Connect(target, [&] {
    for (int i = 0; i < 500; ++i) w.db->userData.inventoryData.push_back(ItemData{2, 1, 0, -1, 0, -1, 0});
  });
  hero->targetEntity = target;
  RecordingRandom& r = w.Scripted();
  // The 3 is the weapon roll, the 99 rules out a critical, and the 4 is the absorb roll. With its
  // plus 1 that heals 5, taking health from 10 to 15.
  r.ints = {3, 99, 4};
  r.floats = {0, 0};
  hero->DoDamage();
  EXPECT_TRUE(target->dead());
  EXPECT_EQ(w.db->userData.inventoryData.size(), 501u);
  // The rune word read from the weapon as it was: 3 + 2 x upgrade 1 gives 0..5, plus 1.
  EXPECT_EQ(hero->health(), 15);
}

TEST(PlayerDamage, TheShieldAbsorbsBelowMagicBonusPlusTwo) {
  struct Case {
    int magicBonus, draw;
    bool absorbed;
  };
  // With no bonus only draws of 0 and 1 are absorbed. At 98 the limit reaches 100, so even 99, the
  // highest possible draw, is absorbed.
  for (const Case& c : {Case{0, 1, true}, Case{0, 2, false}, Case{98, 99, true}, Case{10, 12, false}}) {
    SCOPED_TRACE(std::to_string(c.magicBonus) + " draw " + std::to_string(c.draw));
    HeroWorld w;
    Player* hero = w.Spawn();
    w.Buff(hero, "ProtectShield");
    hero->magicBonus = c.magicBonus;
    const int before = hero->health();
    RecordingRandom& r = w.Scripted();
    r.ints = {c.draw};
    hero->OnDamage(10, {}, {});
    EXPECT_EQ(hero->health(), c.absorbed ? before : before - 10);
    EXPECT_EQ(r.calls, Calls{"int 0..100"});
  }
}

TEST(PlayerDamage, HealthAndManaReachTheStoredSettingsAndTheHeadBars) {
  HeroWorld w;
  Player* hero = w.Spawn();
  ASSERT_TRUE(hero->healthBar && hero->manaBar);
  EXPECT_FLOAT_EQ(hero->healthBar->maxValue(), static_cast<float>(hero->startHealth));
  // The expected values carry a running total: 30 lost and 12 restored leaves 18 missing, and 7
  // mana spent with 3 restored leaves 4 missing.
  hero->OnDamage(30, {}, {});
  EXPECT_EQ(w.db->health(), hero->startHealth - 30);
  EXPECT_FLOAT_EQ(hero->healthBar->value(), static_cast<float>(hero->startHealth - 30));
  hero->RestoreHealth(12);
  EXPECT_EQ(w.db->health(), hero->startHealth - 18);
  EXPECT_FLOAT_EQ(hero->healthBar->value(), static_cast<float>(hero->startHealth - 18));
  hero->UseMana(7);
  EXPECT_EQ(w.db->mana(), hero->startMana - 7);
  EXPECT_FLOAT_EQ(hero->manaBar->value(), static_cast<float>(hero->startMana - 7));
  hero->RestoreMana(3);
  EXPECT_EQ(w.db->mana(), hero->startMana - 4);
  EXPECT_FLOAT_EQ(hero->manaBar->value(), static_cast<float>(hero->startMana - 4));

  w.gm->isGameActive = false;  // paused: the blow is ignored, nothing is stored
  hero->OnDamage(5, {}, {});
  EXPECT_EQ(w.db->health(), hero->startHealth - 18);
}

}  // namespace
