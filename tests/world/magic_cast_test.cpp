/*
 * Casts magic through MagicManager::UseMagic and checks what it leaves behind: damage, effect
 * components, sounds and spent mana. The kCastCases table holds a data row and a check for each
 * kind, and EachKind runs them all in the same scene, with the hero facing right, one monster
 * close by and the target farther along the same line. The later fixtures cover missing data,
 * casting without a target, permanent buffs, healing a party and a companion's burst of arrows.
 * The effect row and the magic entry share a string id, and both must be in the database before
 * the cast.
 */
#include <gtest/gtest.h>

#include <functional>

#include "magic_fixture.h"
#include "world/magic/area_effects.h"
#include "world/magic/damage_sounds.h"
#include "world/magic/projectile_effects.h"

namespace {

using magic_test::MagicCast;
using magic_test::TestCompanion;
using magic_test::TestMonster;

// Where the bonus goes depends on the kind: direct hits, bullets and heals add it to the amount,
// buffs and lasting circles to the duration, MultiFireball to both. The expected values are
// written as base + kBonus to show which.
constexpr int kBonus = 3;
const engine::Vec3 kHeroAt{2, 1, 0};

// One kind of magic. The type picks how it is cast, the stringId finds its row, and check runs
// straight after the cast with no step in between, so it sees only what the cast itself did.
struct CastCase {
  const char* type;
  const char* stringId;
  std::function<void(DatabaseManager&)> addRow;
  std::function<void(MagicCast&, TestMonster* target, TestMonster* near)> check;
};

// Fails unless exactly one T is in the world. The failure does not end the caller, and the result
// is null when there is none, so callers assert the pointer before using it.
template <class T>
T* Only(MagicCast& f) {
  auto all = f.All<T>();
  EXPECT_EQ(all.size(), 1u) << typeid(T).name();
  return all.empty() ? nullptr : all.front();
}

const CastCase kCastCases[] = {
    {"Buff", "Haste", [](DatabaseManager&) {},
     [](MagicCast& f, TestMonster*, TestMonster*) {
       ASSERT_NE(f.buffs->FindBuff("Haste"), nullptr);
       // This case adds no row, so the 60 comes from the fixture's own Haste; the bonus makes it
       // 63.
       EXPECT_FLOAT_EQ(f.buffs->FindBuff("Haste")->duration, 60 + kBonus);
       EXPECT_EQ(f.Sounds(SFX::Buff), 1);
     }},
    {"SingleDamage", "ThunderBolt",
     [](DatabaseManager& db) { db.MagicSingleDamages.Entities.push_back({"ThunderBolt", 10, "Lightning"}); },
     [](MagicCast& f, TestMonster* target, TestMonster* near) {
       // Must be an ASSERT, since the next line indexes the first blow.
       ASSERT_EQ(target->hits(), 1);
       EXPECT_EQ(target->blows[0].damage, 10 + kBonus);
       EXPECT_EQ(near->hits(), 0) << "only the target is struck";
       EXPECT_EQ(f.Sounds(SFX::LightningImpact), 1);
     }},
    {"DamageCircle", "FlameBurst",
     [](DatabaseManager& db) { db.MagicDamageCircles.Entities.push_back({"FlameBurst", 2, 10, "Fire"}); },
     [](MagicCast& f, TestMonster* target, TestMonster* near) {
       auto* c = Only<DamageCircle>(f);
       ASSERT_TRUE(c);
       EXPECT_EQ(c->damageAmount, 10 + kBonus);
       EXPECT_FLOAT_EQ(c->attackRange, 2);
       EXPECT_EQ(c->centerPosition, kHeroAt);
       // The circle lies around the caster, not the target: the near monster is 1 away and inside
       // the range of 2, the target is 4 away and outside.
       EXPECT_EQ(near->hits(), 1);
       EXPECT_EQ(target->hits(), 0);
       EXPECT_EQ(f.Sounds(SFX::FireImpact), 1);
     }},
    {"DotDamageCircle", "PoisonCloud",
     [](DatabaseManager& db) { db.MagicDotDamageCircles.Entities.push_back({"PoisonCloud", 4, 2, 1, 5, "Poison"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* c = Only<DotDamageCircle>(f);
       ASSERT_TRUE(c);
       // Only the duration grows, 4 to 7; the damage of a tick stays at 5.
       EXPECT_FLOAT_EQ(c->totalDotDuration, 4 + kBonus);
       EXPECT_EQ(c->dotAmount, 5);
       EXPECT_FLOAT_EQ(c->dotInterval, 1);
       EXPECT_FLOAT_EQ(c->attackRange, 2);
     }},
    {"Fireball", "FireMeteor",
     [](DatabaseManager& db) { db.MagicFireballs.Entities.push_back({"FireMeteor", 2, 10, "Fire"}); },
     [](MagicCast& f, TestMonster* target, TestMonster*) {
       auto* c = Only<Fireball>(f);
       ASSERT_TRUE(c);
       EXPECT_EQ(c->damageAmount, 10 + kBonus);
       EXPECT_EQ(c->targetPosition, target->transform()->position());
       // The fireball starts 3 to the right of and 3 above its target: for a target at (6, 1) that
       // is (9, 4).
       EXPECT_EQ(c->transform()->position(), target->transform()->position() + engine::Vec3(3, 3, 0));
       EXPECT_EQ(f.Sounds(SFX::FireCast), 1);
     }},
    {"MultiDamageCircle", "ThunderStorm",
     [](DatabaseManager& db) {
       db.MagicMultiDamageCircles.Entities.push_back({"ThunderStorm", 4, 3, 1, 0.5f, 10, "Lightning"});
     },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* c = Only<MultiDamageCircle>(f);
       ASSERT_TRUE(c);
       // The bonus lengthens the storm from 4 to 7 and leaves the damage of a strike at the row's
       // 10.
       EXPECT_FLOAT_EQ(c->totalDuration, 4 + kBonus);
       EXPECT_EQ(c->damageAmount, 10);
       EXPECT_FLOAT_EQ(c->radius, 3);
       EXPECT_FLOAT_EQ(c->attackRange, 1);
       EXPECT_FLOAT_EQ(c->damageInterval, 0.5f);
     }},
    {"OrbitalDamage", "FrostOrbit",
     [](DatabaseManager& db) { db.MagicOrbitalDamages.Entities.push_back({"FrostOrbit", 4, 2, 3, 10, "Ice"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* c = Only<OrbitalDamage>(f);
       ASSERT_TRUE(c);
       EXPECT_FLOAT_EQ(c->duration, 4 + kBonus);
       EXPECT_EQ(c->damage, 10);
       EXPECT_FLOAT_EQ(c->orbitDistance, 2);
       EXPECT_FLOAT_EQ(c->orbitSpeed, 3);
       // The orbit is tied to the caster and not to the target.
       EXPECT_EQ(c->orbitingObject.get(), f.hero);
       EXPECT_EQ(f.Sounds(SFX::IceCast), 1);
     }},
    {"WaveDotDamageCircle", "FrostWave",
     [](DatabaseManager& db) {
       db.MagicWaveDotDamageCircles.Entities.push_back({"FrostWave", 4, 3, 1, 3, 1, 0.5f, 10, "Ice"});
     },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* spawner = Only<WaveDotDamageCircle>(f);
       ASSERT_TRUE(spawner);
       // The waves start 3 behind the caster, at (-1, 1), so they pass over the hero's own place
       // on the way to the target.
       EXPECT_EQ(spawner->transform()->position(), kHeroAt - engine::Vec3(3, 0, 0));
       auto waves = f.All<WaveObject>();
       ASSERT_EQ(waves.size(), 3u);
       for (auto* w : waves) {
         EXPECT_EQ(w->damageAmount, 10);
         EXPECT_FLOAT_EQ(w->detectionRange, 1);
         EXPECT_FLOAT_EQ(w->damageInterval, 0.5f);
         EXPECT_FLOAT_EQ(w->speed, 3);
       }
       // One sound for each of the three waves, which all exist as soon as the cast returns.
       EXPECT_EQ(f.Sounds(SFX::IceCast), 3);
     }},
    {"MultiFireball", "MeteorShower",
     [](DatabaseManager& db) { db.MagicMultiFireballs.Entities.push_back({"MeteorShower", 4, 2, 0.5f, 2, 10, "Fire"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* c = Only<MultiFireball>(f);
       ASSERT_TRUE(c);
       // Both values take the bonus here: the duration goes from 2 to 5 and the damage from 10 to
       // 13.
       EXPECT_FLOAT_EQ(c->totalDuration, 2 + kBonus);
       EXPECT_EQ(c->damage, 10 + kBonus);
       EXPECT_FLOAT_EQ(c->radius, 4);
       EXPECT_FLOAT_EQ(c->range, 2);
       EXPECT_EQ(c->centerPosition, kHeroAt) << "the meteors fall around the caster";
     }},
    {"Bullet", "MagicArrow",
     [](DatabaseManager& db) { db.MagicBullets.Entities.push_back({"MagicArrow", 6, 10, "Normal"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* c = Only<Bullet>(f);
       ASSERT_TRUE(c);
       EXPECT_EQ(c->damage, 10 + kBonus);
       // The target is 4 straight to the right, so the aim (4, 0) has been scaled down to length
       // 1.
       EXPECT_NEAR(c->direction.x, 1, 1e-6);
       EXPECT_NEAR(c->direction.magnitude(), 1, 1e-6);
       EXPECT_EQ(f.Sounds(SFX::WindCast), 1);
     }},
    {"BulletThorn", "IceThorns",
     [](DatabaseManager& db) { db.MagicBulletThones.Entities.push_back({"IceThorns", 5, 10, 4, "Ice"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto shots = f.All<Bullet>();
       ASSERT_EQ(shots.size(), 4u);
       for (auto* s : shots) EXPECT_EQ(s->damage, 10 + kBonus);
       // Twice the number of thorns, whereas the single Bullet above plays one sound.
       EXPECT_EQ(f.Sounds(SFX::IceCast), 8);
     }},
    {"BulletWave", "WindBlades",
     [](DatabaseManager& db) { db.MagicBulletWaves.Entities.push_back({"WindBlades", 3, 0.5f, 5, 10, "Normal"}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       auto* wave = Only<BulletWave>(f);
       ASSERT_TRUE(wave);
       EXPECT_EQ(wave->transform()->position(), kHeroAt - engine::Vec3(3, 0, 0));
       // The 4 is the distance from the hero to the target. Measured from the wave's own start at
       // x -1 it would be 7.
       EXPECT_NEAR(wave->direction.magnitude(), 4, 1e-5) << "the aim is handed on unscaled";
       auto shots = f.All<Bullet>();
       ASSERT_EQ(shots.size(), 3u);
       for (auto* s : shots) EXPECT_EQ(s->damage, 10 + kBonus);
       EXPECT_EQ(f.Sounds(SFX::WindCast), 6);
     }},
    {"Heal", "HealingLight",
     [](DatabaseManager& db) { db.MagicHeals.Entities.push_back({"HealingLight", "One", 10}); },
     [](MagicCast& f, TestMonster*, TestMonster*) {
       EXPECT_EQ(f.player->health(), 50 + 10 + kBonus);
       EXPECT_EQ(f.Sounds(SFX::Heal), 1);
     }},
    {"MultiAttack", "ArrowRain",
     [](DatabaseManager& db) { db.MagicMultiAttacks.Entities.push_back({"ArrowRain", 3, 0.2f}); },
     [](MagicCast& f, TestMonster*, TestMonster*) { EXPECT_EQ(f.TotalSounds(), 0) << "the hero is no companion"; }},
};


class EachKind : public MagicCast, public ::testing::WithParamInterface<CastCase> {};

TEST_P(EachKind, CastsWithTheBonusWhereTheKindTakesItAndSpendsManaOnce) {
  const CastCase& c = GetParam();
  c.addRow(*db);
  AddMagic(500, c.stringId, c.type, 7);
  player->transform()->SetPosition(kHeroAt);
  player->lookDirection = LookDirection::Right;
  player->magicBonus = kBonus;
  // Below full, or the Heal case would have nothing to restore.
  player->health(50);
  TestMonster* target = Monster({kHeroAt.x + 4, kHeroAt.y});
  TestMonster* near = Monster({kHeroAt.x + 1, kHeroAt.y});
  player->targetEntity = target;
  // Drops whatever the setup played, so the checks count only the sounds of this cast.
  sounds.clear();
  MagicManager::Instance()->UseMagic(player, 500);
  // The cost of 7 is taken once, even for kinds that send out several shots or waves.
  EXPECT_EQ(player->mana(), 100 - 7);
  c.check(*this, target, near);
}

// The type becomes the test's name, so it must be unique in the table and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Magic, EachKind, ::testing::ValuesIn(kCastCases),
                         [](const auto& info) { return std::string(info.param.type); });

class Cast : public MagicCast {};

// Mana is spent as soon as the magic entry is found, even when nothing comes of the cast: the
// unknown type costs its 4 and leaves 96. Only an unknown Id costs nothing.
TEST_F(Cast, UnknownIdsTypesAndMissingRowsAreSafe) {
  AddMagic(600, "Summoning", "Summon", 4);
  AddMagic(601, "NoRowBolt", "SingleDamage", 5);  // no MagicSingleDamages row
  // This one has its data row but no template, so it gets one stage further than NoRowBolt before
  // giving up.
  db->MagicBullets.Entities.push_back({"NoTemplateArrow", 6, 10, "Normal"});
  AddMagic(602, "NoTemplateArrow", "Bullet", 6);
  struct Case {
    int id;
    int manaLeft;
    const char* logged;
  };
  const Case cases[] = {
      {600, 96, ""},
      {601, 95, "MagicSingleDamages has no row NoRowBolt"},
      {602, 94, "No magic template Prefabs/Magic/NoTemplateArrow"},
      {9999, 100, "No magic has the Id 9999"},
  };
  for (const Case& c : cases) {
    player->mana(100);
    tw.ClearLogs();
    MagicManager::Instance()->UseMagic(player, c.id);
    EXPECT_EQ(player->mana(), c.manaLeft) << c.id;
    if (*c.logged) EXPECT_TRUE(tw.LoggedContaining(c.logged)) << c.id;
    EXPECT_TRUE(All<Bullet>().empty());
  }
  MagicManager::Instance()->UseMagic(nullptr, 600);  // no caster: nothing at all
}

TEST_F(Cast, WithoutATargetEffectsGoAheadByFacing) {
  db->MagicSingleDamages.Entities.push_back({"ThunderBolt", 10, "Lightning"});
  db->MagicBullets.Entities.push_back({"MagicArrow", 6, 10, "Normal"});
  db->MagicFireballs.Entities.push_back({"FireMeteor", 2, 10, "Fire"});
  AddMagic(701, "ThunderBolt", "SingleDamage");
  AddMagic(702, "MagicArrow", "Bullet");
  AddMagic(703, "FireMeteor", "Fireball");
  // The hero stands at z 0.5 so that the checks can tell an effect placed at z 0 from one that
  // copied the caster's z.
  player->transform()->SetPosition({2, 1, 0.5f});
  TestMonster* bystander = Monster({5, 1});  // where the strike shows when facing right
  for (LookDirection facing : {LookDirection::Right, LookDirection::Left}) {
    const int hitsBefore = bystander->hits();
    player->lookDirection = facing;
    // Without a target the aim is a point 3 ahead: x 5 when facing right, where the bystander
    // stands, and x -1 when facing left.
    const float ahead = facing == LookDirection::Right ? 3 : -3;
    auto* magic = MagicManager::Instance();
    magic->UseMagic(player, 701);
    magic->UseMagic(player, 702);
    magic->UseMagic(player, 703);
    // Effects of the first pass may still be there in the second, so the last in each list is
    // taken as the newest.
    auto strikes = All<SingleDamage>();
    ASSERT_FALSE(strikes.empty());
    auto* bolt = strikes.back()->transform()->GetChild(0);
    EXPECT_EQ(bolt->position(), engine::Vec3(2 + ahead, 1, 0)) << "the strike shows ahead, at z 0";
    // ahead / 3 is 1 or -1, the unit direction of the facing.
    EXPECT_EQ(All<Bullet>().back()->direction, engine::Vec3(ahead / 3, 0, 0));
    EXPECT_EQ(All<Fireball>().back()->targetPosition, engine::Vec3(2 + ahead, 1, 0));
    EXPECT_EQ(bystander->hits(), hitsBefore) << "a strike without a target strikes nobody";
    tw.Step();
  }
}

TEST_F(Cast, PermanentBuffsStayPermanentWithoutBonusAndTurnTimedAboveIt) {
  AddMagic(701, "HeavyStep1", "Buff");
  struct Case {
    int bonus;
    float duration;
  };
  // -1 stands for a permanent buff, and the bonus is simply added to it: -1 + 5 = 4, a timed buff.
  // The second cast also shows that recasting changes the duration of a buff already held.
  for (const Case& c : {Case{0, -1}, Case{5, 4}}) {
    player->magicBonus = c.bonus;
    MagicManager::Instance()->UseMagic(player, 701);
    ASSERT_NE(buffs->FindBuff("HeavyStep1"), nullptr);
    EXPECT_FLOAT_EQ(buffs->FindBuff("HeavyStep1")->duration, c.duration);
  }
}

// The party is the hero and a companion at the given shares of health.
class Healing : public MagicCast {
 protected:
  void SetUp() override {
    MagicCast::SetUp();
    auto* go = tw.world().CreateGameObject("Companion");
    go->SetTag("Player");
    companion = go->AddComponent<TestCompanion>();
    // The companion joins after the hero, which is what decides the tie below in the hero's
    // favour.
    scene->playerParty.push_back(companion);
    db->MagicHeals.Entities.push_back({"HealingLight", "One", 10});
    db->MagicHeals.Entities.push_back({"SanctuaryLight", "All", 10});
    AddMagic(701, "HealingLight", "Heal");
    AddMagic(702, "SanctuaryLight", "Heal");
  }
  TestCompanion* companion = nullptr;
};

TEST_F(Healing, OneHealsTheLowestShareBelowFullTheEarliestOnATieAndPassesOverTheDead) {
  struct Case {
    int hero, ally;
    bool allyDead;
    int heroAfter, allyAfter;
  };
  const Case cases[] = {
      {50, 50, false, 60, 50},   // a tie: the one listed first
      {80, 30, false, 80, 40},
      {100, 100, false, 100, 100},  // nobody below full
      {50, 10, true, 60, 10},    // the dead companion is passed over
  };
  for (const Case& c : cases) {
    player->health(c.hero);
    // The hero's maximum is 100 as well, so the health numbers in the table can be read directly
    // as percentages.
    companion->startHealth = 100;
    companion->health(c.ally);
    // Set in every case, so that a death in one does not carry over to the next.
    companion->dead(c.allyDead);
    sounds.clear();
    MagicManager::Instance()->UseMagic(player, 701);
    EXPECT_EQ(player->health(), c.heroAfter) << c.hero << "/" << c.ally;
    EXPECT_EQ(companion->health(), c.allyAfter) << c.hero << "/" << c.ally;
    // The sound plays even when nobody needed healing, as in the case with both at 100.
    EXPECT_EQ(Sounds(SFX::Heal), 1);
  }
}

TEST_F(Healing, AllHealsEveryMemberUpToTheirMaximum) {
  player->health(95);
  companion->startHealth = 100;
  companion->health(20);
  player->magicBonus = 2;
  MagicManager::Instance()->UseMagic(player, 702);
  // 95 + 10 + 2 would be 107 and stops at the maximum. The companion gets the same 12 in full,
  // from 20 to 32.
  EXPECT_EQ(player->health(), 100);
  EXPECT_EQ(companion->health(), 32);
}

class MultiAttack : public MagicCast {
 protected:
  // The attack type and the tag both matter: only a Bow companion tagged Player shoots. The mana
  // of 50 pays for the cast of 5 and leaves 45.
  TestCompanion* Companion(AttackType type, const char* tag = "Player") {
    auto* go = tw.world().CreateGameObject("Companion");
    go->SetTag(tag);
    auto* c = go->AddComponent<TestCompanion>();
    c->attackType = type;
    c->mana(50);
    return c;
  }
  void SetUp() override {
    MagicCast::SetUp();
    db->MagicMultiAttacks.Entities.push_back({"ArrowRain", 4, 0.25f});
    AddMagic(701, "ArrowRain", "MultiAttack", 5);
  }
};

TEST_F(MultiAttack, ABowCompanionShootsEveryArrowOthersOnlySpendMana) {
  struct Case {
    AttackType type;
    const char* tag;
    int shots;
  };
  for (const Case& c : {Case{AttackType::Bow, "Player", 4}, Case{AttackType::Sword, "Player", 0},
                        Case{AttackType::Bow, "Untagged", 0}}) {
    TestCompanion* ally = Companion(c.type, c.tag);
    const double start = tw.world().time();
    MagicManager::Instance()->UseMagic(ally, 701);
    EXPECT_EQ(ally->mana(), 45);
    // The four arrows leave at 0, 0.25, 0.5 and 0.75 seconds, so 2 seconds cover the burst and
    // would also show an arrow too many.
    tw.StepSeconds(2);
    EXPECT_EQ(ally->shots, c.shots) << EnumName(c.type) << " " << c.tag;
    for (int i = 0; i < ally->shots; ++i) EXPECT_NEAR(ally->shotTimes[i] - start, 0.25 * i, 0.02);
    // Removes this companion before the next case makes its own; the step lets the destruction
    // take effect.
    engine::Destroy(ally->gameObject());
    tw.Step();
  }
}

// Two ways for a burst to end: the companion's object is destroyed, or the companion dies but
// stays in the world.
TEST_F(MultiAttack, TheBurstStopsWhenTheCompanionGoesOrDies) {
  TestCompanion* gone = Companion(AttackType::Bow);
  TestCompanion* dying = Companion(AttackType::Bow);
  MagicManager::Instance()->UseMagic(gone, 701);
  MagicManager::Instance()->UseMagic(dying, 701);
  tw.StepSeconds(0.3);
  // The arrows at 0 and 0.25 seconds are out, and two are still to come when the burst is cut
  // short.
  EXPECT_EQ(gone->shots, 2);
  engine::Destroy(gone->gameObject());
  dying->dead(true);
  const int before = dying->shots;
  tw.StepSeconds(2);
  // Only the dying companion can be asked afterwards; the other's component is gone by then, and
  // the burst has to end without touching it.
  EXPECT_EQ(dying->shots, before);
}

}  // namespace
