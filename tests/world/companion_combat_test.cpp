// The companion in the field: leash, assist and standing still, its blow, its
// homing shots, the damage it takes and its magic.
#include <gtest/gtest.h>

#include <functional>

#include "companion_fixture.h"
#include "engine/physics/rigidbody2d.h"
#include "world/companion/projectile.h"

namespace {

using companion_test::CompanionWorld;
using companion_test::Dummy;
using companion_test::kApprentice;
using companion_test::kBlade;
using companion_test::kBow;
using companion_test::kGuard;
using companion_test::kMend;
using companion_test::kScout;
using companion_test::kSpark;
using companion_test::kSquire;
using companion_test::kVolley;
using engine::Vec2;
using engine::Vec3;
using State = LivingEntity::EntityState;

// Adds hand placement to the shared world. The frame length is passed through, so that a derived
// fixture can run on a coarser clock than 60 frames a second.
class Companion : public CompanionWorld {
 public:
  explicit Companion(float frameDelta = 1.0f / 60) : CompanionWorld(frameDelta) {}

  // Summoned and set down at a point beside the hero at (10, 10), then left
  // standing there until its next look around.
  Allince* At(int friendId, Vec2 at, std::vector<ItemData> gear = {}) {
    // The hero stands in place before the summon. The companion's body is then moved to the wanted
    // point, and its state and speed are reset, so that nothing begun during the summon carries on
    // into the test.
    PutHero({10, 10});
    Allince* a = Summon(friendId, std::move(gear));
    if (!a) return nullptr;
    a->rigid->SetPosition(at);
    a->currentState = State::Idle;
    a->Stop();
    tw.Step();
    return a;
  }
  static Vec2 Where(const engine::Component* c) { return c->transform()->position(); }
  static float Speed(const Allince* a) { return a->rigid->velocity().magnitude(); }
  // Null means that no shot is in flight, which the tests read as the sign that an arrow is gone.
  Projectile* Shot() {
    auto shots = engine::FindObjectsOfType<Projectile>();
    return shots.empty() ? nullptr : shots.front();
  }
};

TEST_F(Companion, WithNothingInReachItStandsAndNeverWanders) {
  Allince* a = At(kSquire, {11, 10});
  ASSERT_NE(a, nullptr);
  // At 17 - 11 = 6 from the companion, one unit outside its reach.
  Monster({17, 10});  // beyond its 5
  tw.StepSeconds(2);
  EXPECT_EQ(a->currentState, State::Idle);
  EXPECT_FALSE(a->targetEntity);
  EXPECT_EQ(Speed(a), 0);
  EXPECT_NEAR(Where(a).x, 11, 0.02f);
  EXPECT_NEAR(Where(a).y, 10, 0.02f);
}

TEST_F(Companion, ItTakesTheNearestMonsterOrTheHerosTarget) {
  Allince* a = At(kSquire, {11, 10});
  ASSERT_NE(a, nullptr);
  // 6 away is too far for the companion to find by itself, so taking this monster can only come
  // from the hero's choice.
  Dummy* far = Monster({17, 10});
  player->targetEntity = far;
  tw.StepSeconds(0.3);
  EXPECT_EQ(a->targetEntity.get(), far) << "it assists the hero";

  // Both targets are cleared, since the hero's would be taken again. The new monster is 13 - 11 =
  // 2 away and the first one 6, so the companion has to settle on the new one.
  a->targetEntity.reset();
  player->targetEntity.reset();
  Dummy* near = Monster({13, 10});
  tw.StepSeconds(0.3);
  EXPECT_EQ(a->targetEntity.get(), near);
  tw.StepSeconds(0.3);
  EXPECT_EQ(a->currentState, State::Tracking);
  EXPECT_EQ(a->goalPos, (Vec3{13, 10, 0}));
}

TEST_F(Companion, TheLeashPullsItBackEvenMidFight) {
  Allince* a = At(kSquire, {11, 10});
  ASSERT_NE(a, nullptr);
  Dummy* m = Monster({11.7f, 10});
  tw.StepSeconds(0.6);
  ASSERT_EQ(a->targetEntity.get(), m);
  // The hero jumps from 1 to 7 units away while the companion has a monster 0.7 from where it was
  // set down. Within 0.3 s the fight must be given up.
  PutHero({4, 10});
  tw.StepSeconds(0.3);
  EXPECT_FALSE(a->targetEntity);
  EXPECT_EQ(a->currentState, State::Tracking);
  // The goal is a point 1 unit from the hero, not the hero's own spot, so the walk ends beside it.
  EXPECT_NEAR(Vec2::Distance(a->goalPos, Where(player)), 1, 1e-4);
  tw.StepSeconds(5);
  EXPECT_LT(Vec2::Distance(Where(a), Where(player)), 1.5f);
}

TEST_F(Companion, PausedOnAFieldItStopsInTheTownItWalks) {
  for (bool town : {false, true}) {
    scene->inTown = town;
    Allince* a = At(kSquire, {11, 10});
    ASSERT_NE(a, nullptr);
    PutHero({4, 10});
    tw.StepSeconds(0.5);
    ASSERT_GT(Speed(a), 0) << town;
    game->isGameActive = false;
    tw.StepSeconds(0.1);
    // The expected answer is the loop's own flag: a paused companion must have no speed on a field
    // and must still be moving in the town.
    EXPECT_EQ(Speed(a) > 0, town) << town;
    game->isGameActive = true;
  }
}

TEST_F(Companion, TheSwordBlowLandsAfterItsDelay) {
  Allince* a = At(kSquire, {11, 10}, {Gear(kBlade, EquipSlot::RightHand, 2)});
  ASSERT_NE(a, nullptr);
  Dummy* m = Monster({11.7f, 10});
  // The rolls are queued before any time passes, because the blow draws them in the middle of the
  // waits below. The two whole numbers are used in the order they are pushed.
  tw.random().PushFloat(0);   // the hit roll: a hit
  tw.random().PushInt(4);     // the weapon roll
  tw.random().PushInt(99);    // no critical
  tw.StepSeconds(1.2);        // the first blow starts at 1 s
  ASSERT_EQ(Played(SFX::PlayerAttack), 1);
  EXPECT_TRUE(m->blows.empty());
  // The waits add up to 1.55 s. With a start at about 1 s, the blow has to land more than 0.2 s
  // and no more than about 0.55 s after its sound.
  tw.StepSeconds(0.35);
  // 4 + enchantment 2 + Str 9 / 3.
  EXPECT_EQ(m->blows, std::vector<int>{9});
  // Searching from the attack sound onward checks the order as well: a hit sound that came only
  // before the swing would not be found.
  const auto attack = std::find(sounds.begin(), sounds.end(), SFX::PlayerAttack);
  EXPECT_NE(std::find(attack, sounds.end(), SFX::MonsterHit), sounds.end());
  EXPECT_TRUE(tw.LoggedContaining("Hit Chance: "));
}

class Shots : public Companion {
 public:
  // A scout with a bow (6, extra 4 + Dex 12 / 3) beside the hero, aiming at a monster 2.5 away.
  void SetUp() override {
    // The base must run first, since the summon, the pause and the monster all need the world it
    // builds.
    Companion::SetUp();
    scout = At(kScout, {11, 10}, {Gear(kBow, EquipSlot::RightHand)});
    ASSERT_NE(scout, nullptr);
    // Paused on a field it stands and holds its fire: only the test shoots.
    // Shots fly on, and the dummy keeps every blow that reaches it.
    game->isGameActive = false;
    target = Monster({13.5f, 9.6f});
    scout->targetEntity = target;
  }
  void Fire(float hitRoll, int weaponRoll) {
    // Drops any rolls an earlier shot left unused, so that this shot starts with exactly these
    // two.
    tw.random().Clear();
    tw.random().PushFloat(hitRoll);
    tw.random().PushInt(weaponRoll);
    scout->Shoot(ProjectileType::Arrow);
  }
  Allince* scout = nullptr;
  Dummy* target = nullptr;
};

TEST_F(Shots, RolledWhenFiredAppliedOnArrival) {
  struct Case {
    const char* what;
    float hitRoll;
    int weaponRoll;
    int extra;  // the scout's range extra damage
    std::vector<int> blows;
    int misses;
  };
  // With Dex 12 the normal extra is 4 + 12 / 3 = 8, so a roll of 5 deals 13. In the last case 1 +
  // (-1) = 0: the shot hits, yet it deals no blow and shows the same text as a miss.
  const Case cases[] = {
      {"a hit", 0, 5, 8, {13}, 0},
      {"a miss when fired", 100, 5, 8, {}, 1},
      {"a hit worth nothing", 0, 1, -1, {}, 1},
  };
  for (const Case& c : cases) {
    target->blows.clear();
    scout->rangeExtraDamage = c.extra;
    sounds.clear();
    Fire(c.hitRoll, c.weaponRoll);
    Projectile* shot = Shot();
    ASSERT_NE(shot, nullptr) << c.what;
    EXPECT_EQ(shot->gameObject()->name, "Arrow");
    EXPECT_NEAR(Where(shot).y - Where(scout).y, 0.4f, 1e-4) << "fired from above the feet";
    ASSERT_TRUE(shot->weapon.has_value());
    EXPECT_EQ(shot->weapon->Id, kBow);
    // One frame after firing there is neither a blow nor a text, even for the shot that has
    // already missed: the outcome waits for the arrival.
    tw.Step();
    EXPECT_TRUE(target->blows.empty()) << c.what;
    EXPECT_EQ(Texts("Miss"), 0) << c.what;
    // At most 180 frames of 1/60 s, which is 3 s, and fewer once the arrow is gone.
    for (int frame = 0; frame < 180 && Shot(); ++frame) tw.Step();
    EXPECT_EQ(Shot(), nullptr) << c.what;
    EXPECT_EQ(target->blows, c.blows) << c.what;
    EXPECT_EQ(Texts("Miss"), c.misses) << c.what;
    EXPECT_EQ(Played(SFX::MonsterHit), c.blows.empty() ? 0 : 1) << c.what;
    // A "Miss" left over from the second case would break the third, which expects none just after
    // firing.
    tw.StepSeconds(1);  // the texts fade
  }
}

TEST_F(Shots, ATargetThatDiesInFlightTakesNothing) {
  Fire(0, 5);
  tw.Step();
  target->Die();
  // Emptied after the death, so that whatever is recorded from here on could only come from the
  // arrow.
  target->blows.clear();
  tw.StepSeconds(1.5);
  EXPECT_TRUE(target->blows.empty());
  EXPECT_EQ(Texts("Miss"), 0);
  EXPECT_EQ(Shot(), nullptr);
}

TEST_F(Shots, AShotWhoseTargetGoesIsRemovedAndAnyShotGoesAfterThreeSeconds) {
  Fire(0, 5);
  tw.Step();
  engine::Destroy(target->gameObject());
  tw.Step(2);
  EXPECT_EQ(Shot(), nullptr);

  // A target that keeps out of reach: the shot still goes after 3 s.
  scout->targetEntity = Monster({40, 10});
  Fire(0, 5);
  // The target is 40 - 11 = 29 away. The two waits bracket the limit: the arrow is still there at
  // 2.9 s and gone by 3.1 s.
  tw.StepSeconds(2.9);
  EXPECT_NE(Shot(), nullptr);
  tw.StepSeconds(0.2);
  EXPECT_EQ(Shot(), nullptr);
}

TEST_F(Shots, TheWeaponsProcNeedsItsCaster) {
  // Taken by reference, so the table's own row gets the magic; a copy would leave the bow without
  // it.
  for (ItemEntity& i : db->Items.Entities)
    if (i.Id == kBow) i.GearMagic = "LightningWeapon";
  // The pass that dismisses the scout has to come last, since a pass after it would have nobody to
  // shoot.
  for (bool casterStays : {true, false}) {
    target->blows.clear();
    scout->targetEntity = target;
    Fire(0, 5);
    tw.Step();
    if (!casterStays) scene->CancelSummonFriend(scout);
    // Pushed after Fire, which clears the queue, because this roll is drawn on arrival and not
    // when the arrow leaves.
    tw.random().PushFloat(0);  // the proc's roll: it fires
    tw.StepSeconds(1.2);
    ASSERT_FALSE(target->blows.empty()) << casterStays;
    // Only the first blow is compared, which leaves room for others after the arrow's own 13.
    EXPECT_EQ(target->blows.front(), 13) << casterStays;
    EXPECT_EQ(Count("LightningWeapon"), casterStays ? 1 : 0) << casterStays;
    // The first pass leaves an effect object behind. It must be gone before the second pass, which
    // expects to count none.
    tw.StepSeconds(3);
  }
}

class ThirdOfASecond : public Companion {
 public:
  ThirdOfASecond() : Companion(1.0f / 3) {}
};

TEST_F(ThirdOfASecond, TheShotStillLandsWhenAFrameCarriesItPastTheTarget) {
  Allince* a = At(kScout, {11, 10}, {Gear(kBow, EquipSlot::RightHand)});
  ASSERT_NE(a, nullptr);
  game->isGameActive = false;
  Dummy* m = Monster({13.6f, 10.2f});
  a->targetEntity = m;
  tw.random().PushFloat(0);
  tw.random().PushInt(5);
  a->Shoot(ProjectileType::Arrow);
  // Four frames make 4 / 3 s, well inside the 3 s a shot may fly. The single entry expected below
  // also shows that the blow lands just once.
  for (int i = 0; i < 4; ++i) tw.Step();
  EXPECT_EQ(m->blows, std::vector<int>{13});
}

TEST_F(Companion, DamageTakenLessItsReductionAtLeastOne) {
  struct Case {
    int attack, reduction, dealt;
  };
  // 3 - 5 = -2 and 0 - 0 = 0 are both raised to 1, while 10 - 3 = 7 stays as it is.
  const Case cases[] = {{3, 5, 1}, {10, 3, 7}, {0, 0, 1}};
  Allince* a = At(kSquire, {11, 10});
  ASSERT_NE(a, nullptr);
  for (const Case& c : cases) {
    // Back to full health, so that the difference measured below is this blow alone.
    a->RestoreHealth(a->startHealth);
    a->damageReduction = c.reduction;
    a->OnDamage(c.attack, {}, {});
    EXPECT_EQ(a->startHealth - a->health(), c.dealt) << c.attack << " on " << c.reduction;
    EXPECT_EQ(a->healthBar->value(), static_cast<float>(a->health()));
    EXPECT_EQ(Texts(std::to_string(c.dealt)), 1) << c.attack;
    // The first and last cases both show "1", and exactly one such text is expected, so the older
    // one has to fade first.
    tw.StepSeconds(1);
  }
  // With the game paused, even a blow of 50 takes nothing.
  game->isGameActive = false;
  const int before = a->health();
  a->OnDamage(50, {}, {});
  EXPECT_EQ(a->health(), before);
}

TEST_F(Companion, WhenItsMagicIsOfUse) {
  Allince* a = At(kSquire, {11, 10});
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* what;
    int magic;
    std::function<void()> arrange;
    bool available;
  };
  Dummy* m = Monster({30, 30});
  // Starts the buff at its full 60 s and then overwrites the time left. No frame runs between the
  // cases, so the check sees exactly the value set here.
  auto guard = [this](float left) {
    bar->CreateBuff(7, "Guard", 60, nullptr);
    buffs->FindBuff("Guard")->currentTime = left;
  };
  // The cases run in order and share their state. Only the town flag, the mana and the magic are
  // reset, so the companion stays at three quarters of its health after the third case. The town
  // and mana cases therefore have a heal that is needed, and only the condition they name can
  // refuse it: 4 mana, for instance, is less than the cost of 5.
  const Case cases[] = {
      {"heal, everyone at 80 %",
       kMend,
       [&] {
         player->startHealth = 100;
         player->health(80);
       },
       false},
      {"heal, the hero below 80 %", kMend, [&] { player->health(79); }, true},
      {"heal, itself below 80 %",
       kMend,
       [&] {
         player->health(100);
         a->health(a->startHealth * 3 / 4);
       },
       true},
      {"heal, but in the town", kMend, [&] { scene->inTown = true; }, false},
      {"heal, short of mana", kMend, [&] { a->mana(4); }, false},
      {"buff, none running", kGuard, [] {}, true},
      {"buff, 1.5 s left", kGuard, [&] { guard(1.5f); }, false},
      {"buff, 1 s left", kGuard, [&] { guard(1.0f); }, true},
      {"bullet, no target", kSpark, [] {}, false},
      {"bullet, a target", kSpark, [&] { a->targetEntity = m; }, true},
  };
  for (const Case& c : cases) {
    scene->inTown = false;
    a->mana(a->startMana);
    a->magicId = c.magic;
    c.arrange();
    EXPECT_EQ(a->CheckAvailable(), c.available) << c.what;
  }
}

TEST_F(Companion, TheFirstCastIsAtOnceThenOneAttemptPerSecond) {
  // Without a cooldown only the routine's pace limits the casts: one a second,
  // however many children the companion's object has.
  for (MagicEntity& magic : db->Magics.Entities)
    if (magic.Id == kMend) magic.Cooldown = 0;
  // The hero is hurt before the summon, because the first cast comes within the summon itself: the
  // mana is already down by 5 before a single frame has run.
  PutHero({10, 10});
  player->startHealth = 100;
  player->health(50);
  Own(kSquire);
  scene->SummonFriend(kSquire);
  Allince* a = scene->allince.get();
  ASSERT_NE(a, nullptr);
  // A precondition of the test: with a single child, a cast for each child would look the same as
  // one cast.
  ASSERT_GT(a->gameObject()->transform()->childCount(), 1);
  const int full = a->startMana;
  EXPECT_EQ(a->mana(), full - 5);
  // The checks fall at 0.9, 1.1 and 2.1 s after the summon, on either side of the second cast and
  // then past the third.
  tw.StepSeconds(0.9);
  EXPECT_EQ(a->mana(), full - 5);
  tw.StepSeconds(0.2);
  EXPECT_EQ(a->mana(), full - 10);
  tw.StepSeconds(1);
  EXPECT_EQ(a->mana(), full - 15);
}

TEST_F(Companion, TheScoutsVolleyShootsItsArrows) {
  MagicMultiAttackEntity volley;
  volley.StringId = "Volley";
  volley.AttackNumber = 3;
  volley.AttackInterval = 0.2f;
  db->MagicMultiAttacks.Entities.push_back(volley);
  Allince* a = At(kScout, {11, 10});
  ASSERT_NE(a, nullptr);
  game->isGameActive = false;  // it stands and holds its own fire
  a->targetEntity = Monster({14, 10});
  // Puts the last cast far in the past, so that the volley's cooldown of 12 s cannot hold it back.
  a->lastMagicTime = -100;
  a->UseMagic();
  EXPECT_EQ(Count("Arrow"), 1);
  // The first arrow leaves at once and the others at 0.2 and 0.4 s, so all three are in flight at
  // 0.45 s. The mana is paid once for the volley, not for each arrow.
  tw.StepSeconds(0.45);
  EXPECT_EQ(Count("Arrow"), 3);
  EXPECT_EQ(a->mana(), a->startMana - 5);
}

}  // namespace
