// The hero with real buffs: the ones that change its blow, its death and its
// set-up from the saved records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "world/hero_fixture.h"

namespace {

using hero_test::HeroWorld;
using hero_test::RecordingRandom;

std::vector<int> Ids(const std::vector<BuffData>& records) {
  std::vector<int> ids;
  for (const BuffData& b : records) ids.push_back(b.Id);
  return ids;
}

// Skips empty entries and buffs that have ended but are still listed, and keeps the order of
// onBuff, so a test can compare the result with an ordered list.
std::vector<std::string> Active(const Player& hero) {
  std::vector<std::string> types;
  for (const auto& b : hero.playerBuff->onBuff)
    if (b && !b->ended()) types.push_back(b->type);
  return types;
}

TEST(PlayerWithBuffs, LightningSwordStrikesTheTargetForTheBlowPlusMagicBonus) {
  for (bool sword : {false, true}) {
    SCOPED_TRACE(sword ? "with LightningSword" : "without");
    HeroWorld w;
    w.db->MagicBuffs.Entities.push_back(MagicBuffEntity{});
    w.db->MagicBuffs.Entities.back().Id = 40;
    w.db->MagicBuffs.Entities.back().StringId = "LightningSword";
    w.db->MagicBuffs.Entities.back().Duration = 60;
    Player* hero = w.Spawn();
    if (sword) w.Create("LightningSword", 60);  // before the values below: a buff rebuilds the stats
    hero->meleeExtraDamage = 5;
    hero->criticalRate = 0;
    hero->magicBonus = 3;
    Enemy* target = w.Target({0.5f, 0, 0}, 1000);
    hero->targetEntity = target;
    RecordingRandom& r = w.Scripted();
    // The 0 is the hit draw, which lands at any chance. The 99 is the critical draw, which can't
    // fall below a rate of 0.
    r.floats = {0};
    r.ints = {99};
    hero->DoDamage();
    // Without the buff the target loses the blow alone, 5. With it a second strike follows, worth
    // the blow plus magicBonus, 5 + 3 = 8, so 13 in all.
    EXPECT_EQ(1000 - target->health(), sword ? 5 + (5 + 3) : 5);
    EXPECT_EQ(engine::GameObject::Find("LightningStrike") != nullptr, sword);
  }
}

TEST(PlayerWithBuffs, DeathSpendsManaThenEndsTheBuffsLastFirstAndKeepsDeathsHealth) {
  HeroWorld w;
  MapEntity town;
  town.Id = 1, town.Area = "Town";
  w.db->Maps.Entities = {town};
  w.db->health(60);
  Player* hero = w.Spawn();
  ASSERT_EQ(hero->health(), 60);
  w.Create("Haste", 30);
  w.Create("TownBuff", -1);  // regenerates: a rebuild from the stored health would revive the hero
  ASSERT_EQ(Active(*hero), (std::vector<std::string>{"Haste", "TownBuff"}));
  w.ForgetFileSteps();

  // Damage equal to the health brings it to exactly 0. The whole of death runs inside this call:
  // the checks below read its results without a step in between.
  hero->OnDamage(hero->health(), {}, {});
  ASSERT_TRUE(hero->dead());
  EXPECT_TRUE(Active(*hero).empty());
  // Each end wrote the device save: the last buff went first.
  std::vector<std::vector<int>> saved;
  for (const auto& records : w.DeviceSaves()) saved.push_back(Ids(records));
  // Ending TownBuff leaves Haste, Id 1, so the first save is {1}; ending Haste leaves nothing, so
  // the second is empty.
  EXPECT_EQ(saved, (std::vector<std::vector<int>>{{1}, {}}));
  EXPECT_TRUE(w.db->localData.buffData.empty());
  EXPECT_EQ(hero->mana(), 0);
  EXPECT_EQ(hero->health(), 0);
  EXPECT_EQ(w.db->health(), 0);
  EXPECT_EQ(w.db->mana(), 0);

  // Destroy only marks the object, so a step has to pass before the next hero is spawned. That
  // hero starts from the stored 0, which set-up raises to 1 for health and leaves at 0 for mana.
  engine::Destroy(hero->gameObject());
  w.tw.Step();
  Player* next = w.Spawn();
  EXPECT_EQ(next->health(), 1);
  EXPECT_EQ(next->mana(), 0);
}

TEST(PlayerWithBuffs, DyingWhileShapeChangedLeavesTheOwnBodyLyingDead) {
  HeroWorld w;
  ShapeChangeEntity wolf;
  wolf.Id = 1, wolf.StringId = "WolfShape", wolf.AttackType = "Sword", wolf.Str = 3;
  w.db->ShapeChanges.Entities = {wolf};
  const MagicBuffEntity* shapeBuff = FindByStringId(w.db->MagicBuffs.Entities, "ShapeChange");
  ASSERT_NE(shapeBuff, nullptr);
  // Selecting only notes the choice. The strength read after Spawn is still the hero's own, and
  // the wolf's 3 points come with the buff.
  w.db->selectShape(1);
  Player* hero = w.Spawn();
  const int ownStrength = hero->strength;
  w.Create("ShapeChange", static_cast<float>(shapeBuff->Duration));  // fresh: the shape chosen in the collection
  ASSERT_EQ(hero->playerPrefabs->gameObject()->name, "WolfShape");
  EXPECT_EQ(hero->strength, ownStrength + 3);
  // Lets the body that the shape replaced, so far only marked for destruction, go before the blow
  // lands.
  w.tw.Step();

  hero->OnDamage(hero->health(), {}, {});
  ASSERT_TRUE(hero->dead());
  EXPECT_EQ(hero->playerPrefabs->gameObject()->name, "Hero");  // the shape ended with its buff
  EXPECT_EQ(w.db->currentShape(), -1);
  w.tw.StepSeconds(1);
  EXPECT_EQ(hero->animator->currentStateName(), "Dead");
}

TEST(PlayerWithBuffs, SetUpBringsTheSavedBuffsBackWithTheirSecondsAndDropsUnknownOnes) {
  HeroWorld w;
  // The bar has to exist before Spawn, since set-up leaves the saved buffs untouched when there is
  // none.
  w.Bar();
  // Id 1 comes back as Haste with its 12 seconds and Id 3 as TownBuff, whose negative duration
  // stays negative. Id 55 has no row, so it is dropped from the save with one warning that names
  // it.
  w.db->localData.buffData = {BuffData{1, 12}, BuffData{55, 10}, BuffData{3, -1}};
  Player* hero = w.Spawn();
  EXPECT_EQ(Active(*hero), (std::vector<std::string>{"Haste", "TownBuff"}));
  EXPECT_EQ(Ids(w.db->localData.buffData), (std::vector<int>{1, 3}));
  EXPECT_FLOAT_EQ(hero->playerBuff->FindBuff("Haste")->duration, 12);
  EXPECT_LT(hero->playerBuff->FindBuff("TownBuff")->duration, 0);
  // The emptied list was written before the buffs were made again.
  auto saves = w.DeviceSaves();
  ASSERT_FALSE(saves.empty());
  EXPECT_TRUE(saves.front().empty());
  ASSERT_EQ(w.Warnings().size(), 1u);
  EXPECT_NE(w.Warnings()[0].find("55"), std::string::npos);
}

}  // namespace
