/*
 * Casts effects through MagicManager, lets simulated time run, and checks where they go, whom they
 * strike, how often they sound and when they disappear. Monsters record their blows and the
 * fixture counts sound requests, so the two can be compared. The Effects tests run at 60 frames a
 * second, while PhysicsSteps ties one physics step to a frame so that Step(n) counts steps. The
 * chaser and the black hole are attached to objects directly instead of being cast. The last test
 * needs no hero or data manager and checks the table rows against the registered templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <algorithm>

#include "engine/physics/physics.h"
#include "magic_fixture.h"
#include "world/magic/area_effects.h"
#include "world/magic/projectile_effects.h"

namespace {

using magic_test::MagicCast;
using magic_test::TestMonster;

MagicManager* Magic() { return MagicManager::Instance(); }

class Effects : public MagicCast {};

// One fixed physics step per frame, for counting steps.
class PhysicsSteps : public MagicCast {
 protected:
  PhysicsSteps() : MagicCast(engine::World::kFixedDelta) {}
};

TEST_F(Effects, ThornRingShootsEvenlyAroundAndSoundsTwicePerShot) {
  struct Case {
    int number;
    std::vector<engine::Vec3> directions;
  };
  // Shot i is turned by i x 360 / number degrees, so four shots face 0, 90, 180 and 270. A number
  // of 0 must give neither shots nor sounds.
  const Case cases[] = {{4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}}, {0, {}}};
  for (const Case& c : cases) {
    sounds.clear();
    Magic()->CreateBulletThornMagic("IceThorns", player, c.number, 5, 10, DamageType::Ice);
    auto shots = All<Bullet>();
    // Guards the loop below, which indexes the expected directions by shot and relies on both
    // being in the same order.
    ASSERT_EQ(shots.size(), c.directions.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i]->direction.x, c.directions[i].x, 1e-6) << i;
      EXPECT_NEAR(shots[i]->direction.y, c.directions[i].y, 1e-6) << i;
      // The visual points along the flight.
      EXPECT_NEAR(shots[i]->transform()->GetChild(0)->rotation(), 90.0f * i, 1e-4) << i;
    }
    EXPECT_EQ(Sounds(SFX::IceCast), 2 * c.number);
    // Equal to the IceCast count, so no other sound was requested.
    EXPECT_EQ(TotalSounds(), 2 * c.number);
    // Outlasts the shots, so the next case finds only its own.
    tw.StepSeconds(3.1);
  }
}

TEST_F(Effects, WaveStandsAcrossTheAimCentredOnItsSpawnAndEachShotFliesAlongTheAim) {
  for (engine::Vec3 aim : {engine::Vec3{8, 0, 0}, engine::Vec3{6, 8, 0}, engine::Vec3{0, -3, 0}}) {
    player->transform()->SetPosition({1, 2, 0});
    Magic()->CreateBulletWaveMagic("WindBlades", player, aim, 4, 0.5f, 5, 10, DamageType::Normal);
    // Three units to the left of the caster at (1, 2), whichever way the aim points.
    const engine::Vec3 spawn{-2, 2, 0};
    const engine::Vec3 unit = aim.normalized();
    // The unit aim turned a quarter turn to the left: (6, 8) becomes (0.6, 0.8), and across is
    // (-0.8, 0.6).
    const engine::Vec3 across{-unit.y, unit.x, 0};
    auto shots = All<Bullet>();
    ASSERT_EQ(shots.size(), 4u);
    // Four shots 0.5 apart, centred on the spawn: (i - 1.5) x 0.5 runs from -0.75 to 0.75.
    const float offsets[] = {-0.75f, -0.25f, 0.25f, 0.75f};
    std::vector<engine::Vec3> start;
    for (size_t i = 0; i < 4; ++i) {
      const engine::Vec3 p = shots[i]->transform()->position();
      const engine::Vec3 expected = spawn + across * offsets[i];
      EXPECT_NEAR(p.x, expected.x, 1e-4) << i;
      EXPECT_NEAR(p.y, expected.y, 1e-4) << i;
      start.push_back(p);
    }
    tw.StepSeconds(0.5);
    for (size_t i = 0; i < 4; ++i) {
      const engine::Vec3 moved = shots[i]->transform()->position() - start[i];
      // 5 units a second along the unit aim, whatever the aim's length.
      EXPECT_NEAR(moved.magnitude(), 5 * 0.5f, 0.1f) << i;
      // The projection on the aim equals the distance moved only if the shot flew exactly along
      // it.
      EXPECT_NEAR(moved.x * unit.x + moved.y * unit.y, moved.magnitude(), 1e-3) << "along the aim";
    }
    // Ends the flight and also clears the scene, so the next aim counts four shots and not eight.
    tw.StepSeconds(3);
    EXPECT_TRUE(All<Bullet>().empty());
    EXPECT_TRUE(All<BulletWave>().empty());
  }
}

TEST_F(Effects, AWaveWithoutAnAimStandsStill) {
  // An aim this short counts as no aim. Normalising it instead would send the shots upwards at
  // full speed.
  Magic()->CreateBulletWaveMagic("WindBlades", player, {0, 0.000001f, 0}, 3, 0.5f, 5, 10, DamageType::Normal);
  auto shots = All<Bullet>();
  ASSERT_EQ(shots.size(), 3u);
  const engine::Vec3 before = shots[2]->transform()->position();
  // Three shots 0.5 apart put the first and the last 2 x 0.5 = 1 apart.
  EXPECT_NEAR(before.y - shots[0]->transform()->position().y, 1.0f, 1e-5) << "an unturned vertical line";
  tw.StepSeconds(1);
  EXPECT_EQ(shots[2]->transform()->position(), before);
}

TEST_F(PhysicsSteps, TheFireballBurstsAtTheEighteenthStepAndStrikesEverythingInRange) {
  TestMonster* inside = Monster({1, 0});
  TestMonster* edge = Monster({0, -1.7f});  // its collider reaches 1.3 from the point
  // Its collider reaches to 2.5 - 0.4 = 2.1 from the point, outside the radius of 1.5.
  TestMonster* outside = Monster({2.5f, 0});
  Magic()->CreateFireball("FireMeteor", {0, 0, 0}, 1.5f, 20, DamageType::Fire);
  EXPECT_EQ(Sounds(SFX::FireCast), 1);
  tw.Step(17);
  EXPECT_EQ(All<Fireball>().size(), 1u) << "still falling after 17 steps";
  EXPECT_EQ(inside->hits(), 0);
  tw.Step();
  EXPECT_TRUE(All<Fireball>().empty()) << "a template with gravity on never gets there";
  EXPECT_EQ(inside->hits(), 1);
  EXPECT_EQ(edge->hits(), 1);
  EXPECT_EQ(outside->hits(), 0);
  ASSERT_EQ(inside->blows.size(), 1u);
  EXPECT_EQ(inside->blows[0].damage, 20);
  // The normal points from the monster back to the burst: (0, 0) - (1, 0).
  EXPECT_EQ(inside->blows[0].hitNormal, engine::Vec3(-1, 0, 0));
  EXPECT_EQ(Sounds(SFX::FireImpact), 3) << "the burst, then one per monster";
}

TEST_F(PhysicsSteps, TheTrailOutlivesTheFireballAndTheBurstItsThreeAndAHalfSeconds) {
  Magic()->CreateFireball("FireMeteor", {0, 0, 0}, 1.5f, 20, DamageType::Fire);
  tw.Step(18);
  // The fireball is already gone here, so a trail still parented to it would have gone with it.
  EXPECT_NE(engine::GameObject::Find("FireTrail"), nullptr) << "detached, fading";
  EXPECT_NE(engine::GameObject::Find("FireImpact"), nullptr);
  tw.StepSeconds(2.05);
  EXPECT_EQ(engine::GameObject::Find("FireTrail"), nullptr);
  // Together with the wait above this makes 3.55 s since the burst, just past its three and a
  // half.
  tw.StepSeconds(1.5);
  EXPECT_EQ(engine::GameObject::Find("FireImpact"), nullptr);
}

TEST_F(Effects, DamageOverTimeTicksAtZeroThenEachIntervalWhileBelowTheDuration) {
  struct Case {
    float duration;
    int hits;
  };
  // Ticks come a second apart. A duration of 3 gives 0, 1 and 2, since 3 itself is not below it; a
  // duration of 3.5 also admits the tick at 3.
  for (const Case& c : {Case{3, 3}, Case{3.5f, 4}}) {
    TestMonster* m = Monster({0.5f, 0});
    Magic()->CreateDotDamageCircle("PoisonCloud", {0, 0, 0}, 1, c.duration, 1.5f, 4, DamageType::Poison);
    tw.StepSeconds(5);
    EXPECT_EQ(m->hits(), c.hits) << c.duration;
    EXPECT_TRUE(All<DotDamageCircle>().empty());
    engine::Destroy(m->gameObject());
    tw.Step();
  }
}

TEST_F(Effects, MultiFireballDropsEveryIntervalAroundTheCaster) {
  db->MagicMultiFireballs.Entities.push_back({"MeteorShower", 2, 2, 0.5f, 1, 10, "Fire"});
  // The cast names only the id 800; the shared StringId leads from this row to the numbers in the
  // MultiFireball table.
  AddMagic(800, "MeteorShower", "MultiFireball");
  player->transform()->SetPosition({6, -4, 0});
  sounds.clear();
  Magic()->UseMagic(player, 800);
  std::vector<engine::Ref<Fireball>> seen;  // handles: a freed fireball's address may come back
  // Scans on each frame because early fireballs burst and vanish while later ones are still to
  // come, so a single look at the end would miss them.
  while (tw.world().time() < 3) {
    for (Fireball* f : All<Fireball>())
      if (std::none_of(seen.begin(), seen.end(), [f](auto& r) { return r.get() == f; })) {
        seen.push_back(f);
        const engine::Vec3 d = f->targetPosition - engine::Vec3(6, -4, 0);
        EXPECT_LE(d.magnitude(), 2.0f + 1e-4f) << "inside the radius around the caster";
      }
    tw.Step();
  }
  // One drop each half second for two seconds: at 0, 0.5, 1 and 1.5.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Sounds(SFX::FireCast), 4);
}

TEST_F(Effects, AnOrbitCirclesItsCentreOncePerTwoSecondsAndFollowsIt) {
  auto* center = tw.world().CreateGameObject("Centre");
  center->transform()->SetPosition({10, 10, 0});
  // An angular speed of pi radians a second makes a full turn of 2 pi in two seconds, at radius 2.
  Magic()->CreateOrbitalDamageMagic(center, "FrostOrbit", 8, 2, std::numbers::pi_v<float>, 5, DamageType::Ice);
  tw.Step();
  OrbitalDamage* orbit = All<OrbitalDamage>().front();
  // Measured from the centre's current place, so the checks still hold after the centre is moved.
  auto offset = [&] { return orbit->transform()->position() - center->transform()->position(); };
  const engine::Vec3 first = offset();
  EXPECT_NEAR(first.magnitude(), 2, 1e-4);
  tw.StepSeconds(1);
  // Opposite offsets cancel, so their sum is near zero. The tolerance covers about one frame of
  // travel, 2 x pi / 60 = 0.105.
  EXPECT_NEAR((offset() + first).magnitude(), 0, 0.15f) << "half a turn later, opposite";
  center->transform()->SetPosition({-5, 3, 0});
  tw.StepSeconds(1);
  EXPECT_NEAR((offset() - first).magnitude(), 0, 0.15f) << "a full turn, around the centre where it is now";
  engine::Destroy(center);
  tw.Step(2);
  EXPECT_TRUE(All<OrbitalDamage>().empty()) << "the orbit goes with its centre";
}

TEST_F(Effects, AnOrbitStrikesWhatItTouches) {
  auto* center = tw.world().CreateGameObject("Centre");
  TestMonster* onPath = Monster({0, 2});
  // Its collider ends 0.9 from the centre, well inside the circle of radius 2 that the orbit
  // travels.
  TestMonster* inside = Monster({0, 0.5f});
  Magic()->CreateOrbitalDamageMagic(center, "FrostOrbit", 3, 2, std::numbers::pi_v<float>, 6, DamageType::Ice);
  // Longer than the two-second turn, so the orbit passes the monster wherever it starts. The extra
  // half second may bring a second contact, hence the lower bound below.
  tw.StepSeconds(2.5);
  EXPECT_GE(onPath->hits(), 1);
  EXPECT_EQ(inside->hits(), 0);
  EXPECT_EQ(Sounds(SFX::IceImpact), onPath->hits());
}

TEST_F(Effects, MultiCircleOfRadiusZeroBurstsAtTheCentreEachInterval) {
  TestMonster* atCentre = Monster({1, 1});
  TestMonster* away = Monster({3, 1});
  // A spread of 0 pins the bursts to the centre, so the hit count doesn't hang on random
  // positions.
  Magic()->CreateMultiDamageCircle("ThunderStorm", {1, 1, 0}, 0, 0.5f, 5, 1, 2, DamageType::Lightning);
  tw.StepSeconds(3);
  EXPECT_EQ(atCentre->hits(), 4);  // at 0, 0.5, 1 and 1.5 s
  EXPECT_EQ(away->hits(), 0);
  EXPECT_TRUE(All<MultiDamageCircle>().empty());
}

TEST_F(Effects, AChaserFollowsTheHerosTargetAndWaitsWithoutOne) {
  auto* chaser = tw.world().CreateGameObject("Wisp");
  auto* move = chaser->AddComponent<MoveToTarget>();
  tw.Step(5);
  EXPECT_EQ(chaser->transform()->position(), engine::Vec3(0, 0, 0));
  TestMonster* prey = Monster({3, 4});
  player->targetEntity = prey;
  tw.Step();  // takes the target
  tw.StepSeconds(0.5);
  EXPECT_NEAR(chaser->transform()->position().magnitude(), 2.5f, 0.1f) << "5 units a second";
  tw.StepSeconds(1);
  // The prey is 5 units away and 1.5 s at this speed would cover 7.5, so exact equality shows that
  // the chaser stops on its target instead of overshooting.
  EXPECT_EQ(chaser->transform()->position().xy(), engine::Vec2(3, 4)) << "lands on it";
  EXPECT_EQ(move->targetEntity.get(), prey);
}

TEST_F(Effects, ABulletStrikesEveryMonsterOnItsWayOncePerContact) {
  std::vector<TestMonster*> line = {Monster({2, 0}), Monster({4, 0}), Monster({6, 0})};
  TestMonster* aside = Monster({4, 3});
  Magic()->CreateBulletMagic("MagicArrow", player, {1, 0, 0}, 6, 9, DamageType::Normal);
  sounds.clear();
  // At 6 units a second the bullet covers 12, well past the last monster at 6, so it must go
  // through the ones it strikes.
  tw.StepSeconds(2);
  for (TestMonster* m : line) {
    ASSERT_EQ(m->hits(), 1);
    EXPECT_EQ(m->blows[0].damage, 9);
  }
  EXPECT_EQ(aside->hits(), 0);
  EXPECT_EQ(Sounds(SFX::WindImpact), 3);
}

TEST_F(Effects, ABurstStrikesWhatItsCircleReachesOnceAndNothingThatComesLater) {
  TestMonster* reached = Monster({2.3f, 0});  // the collider's edge lies 1.9 from the centre
  TestMonster* missed = Monster({0, 2.5f});   // 2.1
  Magic()->CreateDamageCircle("FlameBurst", {0, 0, 0}, 2, 18, DamageType::Fire);
  // Placed well inside the circle but after the cast. A burst that kept checking during its visual
  // would hit it.
  TestMonster* late = Monster({0.5f, 0});
  tw.StepSeconds(1);
  EXPECT_EQ(reached->hits(), 1);
  EXPECT_EQ(missed->hits(), 0);
  EXPECT_EQ(late->hits(), 0);
  // The visual stays for about three seconds, long after the strike is over.
  tw.StepSeconds(2.1);
  EXPECT_TRUE(All<DamageCircle>().empty());
}

TEST_F(Effects, AStrikeHitsItsTargetOnceAndSoundsAlsoWithoutOne) {
  TestMonster* target = Monster({3, 0});
  TestMonster* beside = Monster({3.2f, 0});
  player->transform()->SetPosition({0, 0, 0});
  Magic()->CreateSingleDamageMagic("ThunderBolt", target, {}, 22, DamageType::Lightning);
  // No step has run since the cast, so the blow lands inside the call itself.
  ASSERT_EQ(target->hits(), 1);
  EXPECT_EQ(target->blows[0].damage, 22);
  EXPECT_EQ(target->blows[0].hitNormal, engine::Vec3(-3, 0, 0)) << "from the hero's side";
  EXPECT_EQ(beside->hits(), 0);
  EXPECT_EQ(Sounds(SFX::LightningImpact), 1);
  // Without a target the given point is used: the impact still sounds, but the monsters' blow
  // total stays at 1.
  Magic()->CreateSingleDamageMagic("ThunderBolt", nullptr, {7, 7, 0}, 22, DamageType::Lightning);
  EXPECT_EQ(Sounds(SFX::LightningImpact), 2);
  EXPECT_EQ(target->hits() + beside->hits(), 1);
  tw.StepSeconds(3.1);
  EXPECT_TRUE(All<SingleDamage>().empty());
}

TEST_F(Effects, WavesStartInALineTravelAndStrikeOncePerInterval) {
  tw.StepSeconds(1.1);  // past the first interval, so the first check comes at once
  player->transform()->SetPosition({3, 0, 0});
  TestMonster* inPath = Monster({1.5f, 1});
  Magic()->CreateWaveDotDamageCircleMagic("FrostWave", player, 2, 3, 1, 3, 0.6f, 0.5f, 7, DamageType::Normal);
  EXPECT_EQ(Sounds(SFX::WindCast), 0) << "a Normal wave is cast silently";
  auto waves = All<WaveObject>();
  ASSERT_EQ(waves.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The waves start three units left of the hero, who stands at x 3, and one unit apart at y -1,
    // 0 and 1.
    EXPECT_NEAR(waves[i]->transform()->position().x, 0, 1e-5);
    EXPECT_NEAR(waves[i]->transform()->position().y, static_cast<float>(i - 1), 1e-5);
  }
  tw.StepSeconds(1);
  EXPECT_NEAR(waves[0]->transform()->position().x, 3, 0.1f);
  // The wave at y 1 passes within 0.6 of the monster from x 0.9 to 2.1: 0.4 s, at most one check each 0.5 s.
  EXPECT_GE(inPath->hits(), 1);
  EXPECT_LE(inPath->hits(), 2);
  EXPECT_EQ(Sounds(SFX::WindImpact), inPath->hits());
  tw.StepSeconds(1.1);
  EXPECT_TRUE(All<WaveObject>().empty());
  EXPECT_TRUE(All<WaveDotDamageCircle>().empty()) << "the spawner goes with its waves";
}

TEST_F(Effects, OnlyEnemyActorsAreStruckEachOncePerQuery) {
  TestMonster* twoColliders = Monster({0.5f, 0});
  // A second tagged collider under the same actor, also within the burst. Striking per collider
  // would give two blows and two sounds.
  auto* part = tw.world().CreateGameObject("Feet", twoColliders->transform());
  part->SetTag("Enemy");
  part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
  auto* prop = tw.world().CreateGameObject("Scarecrow");  // tagged, but no actor
  prop->SetTag("Enemy");
  prop->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  TestMonster* friendly = Monster({-0.5f, 0}, 0.4f, "Player");
  Magic()->CreateDamageCircle("FlameBurst", {0, 0, 0}, 2, 18, DamageType::Fire);
  EXPECT_EQ(twoColliders->hits(), 1);
  EXPECT_EQ(friendly->hits(), 0);
  // A single sound also shows that the scarecrow, which has no blow list to inspect, was passed
  // over.
  EXPECT_EQ(Sounds(SFX::FireImpact), 1);
}

TEST_F(Effects, BlackHolePullsMonstersInRangeAndNamesEachOnce) {
  TestMonster* near = Monster({2, 0});
  TestMonster* far = Monster({8, 0});
  auto* hole = tw.world().CreateGameObject("Hole");
  auto* pull = hole->AddComponent<BlackHole>();
  // Set before the first step, so the force logged once the world runs is this one.
  pull->pullForce = 50;
  tw.StepSeconds(0.5);
  EXPECT_TRUE(tw.Logged("힘 : 50"));
  EXPECT_LT(near->transform()->position().x, 2) << "pulled towards the centre";
  EXPECT_FLOAT_EQ(far->transform()->position().x, 8);
  int named = 0;
  // The monster stays in reach over many frames, so a count of 1 shows that its name is logged
  // once and not on each pull.
  for (auto& line : tw.logs()) named += line.text == "당길 오브젝트 이름 : " + near->gameObject()->name;
  EXPECT_EQ(named, 1);
  EXPECT_EQ(near->hits(), 0);
}

TEST(EffectTemplates, EveryEffectMagicOfTheSamplePackHasItsTemplate) {
  testing_support::TestWorld tw;
  RegisterMagicTemplates(tw.world());
  auto tables = std::make_unique<MasterTables>();
  // The loader returns its problems as a list; the template check means something only if that
  // list is empty.
  ASSERT_TRUE(LoadMasterTables(std::string(QM_ASSETS_DIR) + "/tables", *tables).empty());
  EXPECT_EQ(CheckMagicTemplates(*tables, tw.world()), std::vector<std::string>{});
  // Breaks one row on purpose. The type is set as well, so the row is surely one that needs a
  // template, and the check must report it alone, with its table, row and column.
  tables->Magics.Entities[0].StringId = "Nowhere";
  tables->Magics.Entities[0].Type = "Bullet";
  EXPECT_EQ(CheckMagicTemplates(*tables, tw.world()),
            std::vector<std::string>{"Magics row 0 column StringId: no template Prefabs/Magic/Nowhere"});
}

}  // namespace
