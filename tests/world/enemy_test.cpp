/*
 * Checks monsters from setup to death: stats computed from table rows, the layout of their looks,
 * targeting, movement, blows and the counter to them. The tests build a small world, change its
 * table rows before making a monster because setup reads them, then step frames and watch state,
 * health and sounds. Random results are fixed by queuing draws, which are used in order, so the
 * number left over also tells which rolls took place. Combat runs through a target search, a swing
 * with its sound, and a later landing that rolls, computes damage and may be answered by the
 * hero's barrier.
 */
#include "world/actors/enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/assets.h"
#include "engine/ui/slider.h"
#include "monster_fixture.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"

namespace {

using monster_test::Dummy;
using monster_test::MonsterWorld;

// Counts the parent steps from t up to above, 0 when they are the same. If the walk passes the
// root without meeting above, t ends null and the result is -1, so a part outside the look cannot
// pass as a valid depth.
int Depth(engine::Transform* t, engine::Transform* above) {
  int d = 0;
  for (; t && t != above; t = t->parent()) ++d;
  return t ? d : -1;
}

struct SetupCase {
  int level;
  const char* type;
  bool boss;
  int health, attack, defence, exp;
};

TEST(EnemySetup, StatsFollowLevelTypeAndBossStep) {
  // The Normal rows fit health 15 + 5 per level, attack 2 + level and defence equal to the level:
  // level 4 gives 35, 6 and 4. At level 1 Defense adds 10 to both health and defence.
  const SetupCase cases[] = {
      {1, "Normal", false, 20, 3, 1, 10},  {1, "Defense", false, 30, 3, 11, 10}, {4, "Normal", false, 35, 6, 4, 20},
      {10, "Attack", true, 184, 19, 10, 42}, {2, "Normal", false, 25, 4, 2, 14},  {6, "Normal", false, 45, 8, 6, 28},
      // A text that names no type counts as Normal.
      {3, "Sturdy", false, 30, 5, 3, 17},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " level " + std::to_string(c.level));
    MonsterWorld mw;
    // The level comes from the map's row, not the monster's. All these rows must be changed before
    // Make, which computes the stats from them.
    mw.db->Maps.Entities[1].Level = c.level;
    mw.db->Monsters.Entities[0].Type = c.type;
    mw.db->Monsters.Entities[0].Weekness = "Ice";
    mw.db->Monsters.Entities[0].Poison = true;
    Enemy* e = mw.Make("GreenSlime", c.boss);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->startHealth, c.health);
    EXPECT_EQ(e->health(), c.health);
    EXPECT_EQ(e->meleeAttack, c.attack);
    EXPECT_EQ(e->defence, c.defence);
    EXPECT_EQ(e->exp, c.exp);
    EXPECT_EQ(e->accuracy, c.level);
    EXPECT_EQ(e->level, c.level);
    EXPECT_FLOAT_EQ(e->moveSpeed, 0.8f);
    EXPECT_FLOAT_EQ(e->attackRange, 1);
    EXPECT_FLOAT_EQ(e->trackingRange, 3);
    EXPECT_FLOAT_EQ(e->timeBetAttack, 1.5f);
    EXPECT_EQ(e->criticalRate, 5);  // the pack's DefaultCriticalRate and DefaultCriticalDamage
    EXPECT_EQ(e->criticalDamage, 150);
    EXPECT_EQ(e->weekness, MonsterWeekness::Ice);
    EXPECT_TRUE(e->poison);
    EXPECT_FALSE(e->undead);
    ASSERT_TRUE(e->healthBar);
    EXPECT_FLOAT_EQ(e->healthBar->maxValue(), static_cast<float>(c.health));
    EXPECT_FLOAT_EQ(e->healthBar->value(), static_cast<float>(c.health));
    // The bar is filled at setup but stays hidden until the monster is first hit.
    EXPECT_FALSE(e->healthBar->gameObject()->activeSelf());
    EXPECT_EQ(e->currentState, LivingEntity::EntityState::Idle);
    EXPECT_TRUE(e->CompareTag("Enemy"));
  }
}

// The rows fit base * 100 / (100 + armor), rounded with halves to the even number, less the
// reduction, and at least 1. For 10, 100, 7 that is 5 - 7 = -2, raised to 1. Armour of -99 divides
// by 1 and gives 1000, while -100 and below end at 1.
TEST(EnemyDamage, ArmourAndReductionNeverGoBelowOne) {
  struct Case {
    int base, armor, reduction, dealt;
  } cases[] = {
      {10, 0, 0, 10}, {10, 100, 0, 5}, {10, 100, 7, 1}, {3, 50, 0, 2}, {5, 100, 0, 2},  // 2.5 to the even 2
      {7, 100, 0, 4},                                                                      // 3.5 to the even 4
      {10, -100, 0, 1},  // would divide by zero
      {10, -99, 0, 1000}, {10, -150, 0, 1}, {0, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Enemy::CalculateDamage(c.base, c.armor, c.reduction), c.dealt)
        << c.base << ", " << c.armor << ", " << c.reduction;
}

// Every look the content ships, in the layout its row names: the flipped part
// is the look's root, the animator sits where the layout puts it, and a boss
// that turns keeps its double size.
TEST(EnemyRig, EveryShippedLookResolvesItsLayout) {
  MonsterWorld mw;
  Monster shipped;
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadTable(engine::Assets::Root() + "/tables/Monsters.json", "Monsters", shipped, errors));
  ASSERT_FALSE(shipped.Entities.empty());
  // The test world's own rows are replaced before the first Make, so each name below is looked up
  // in the shipped table.
  mw.db->Monsters = shipped;
  std::vector<Enemy*> made;
  for (const MonsterEntity& row : shipped.Entities) {
    SCOPED_TRACE(row.PrefabType + "/" + row.Prefab);
    Enemy* e = mw.Make(row.StringId, /*boss=*/true);
    ASSERT_NE(e, nullptr);
    // Child 0 of a monster is its health bar and child 1 its look. Code that relies on these
    // indexes breaks if the order changes.
    engine::Transform* look = e->transform()->GetChild(1);
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(e->prefab);
    ASSERT_TRUE(e->animator);
    EXPECT_EQ(e->prefab->transform(), look);
    // How far the animator sits below the look depends on the layout: on the root itself for
    // Velkit, three levels down for Dorrow, two for the others.
    const int depth = Depth(e->animator->transform(), look);
    if (row.PrefabType == "Velkit") {
      EXPECT_EQ(depth, 0);
      EXPECT_NE(look->gameObject()->GetComponent<engine::CharacterRig>(), nullptr);
    } else {
      EXPECT_EQ(depth, row.PrefabType == "Dorrow" ? 3 : 2);
    }
    EXPECT_TRUE(e->animator->HasParameter("Speed"));
    EXPECT_TRUE(e->animator->HasState("Dead"));
    // The bar rides above the head.
    auto* body = e->animator->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(body && body->sprite);
    EXPECT_GT(e->transform()->GetChild(0)->localPosition().y, body->sprite->sizeInUnits().y);
    // Added once per row and in table order, so the loop below can pair made[i] with row i. The
    // fatal checks above end the test before a gap could shift the pairs.
    made.push_back(e);
  }
  // Animated, each body keeps to its own sheet.
  mw.tw.Step(3);
  for (size_t i = 0; i < made.size(); ++i) {
    const MonsterEntity& row = shipped.Entities[i];
    auto* body = made[i]->animator->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(body->sprite);
    EXPECT_NE(body->sprite->file.find(row.PrefabType + "/" + row.Prefab + ".png"), std::string::npos)
        << row.StringId << " shows " << body->sprite->file;
  }
}

TEST(EnemyRig, ATurningBossKeepsItsDoubleSize) {
  for (const char* name : {"GreenSlime", "HornedRabbit", "Goblin"}) {
    SCOPED_TRACE(name);
    MonsterWorld mw;
    Enemy* boss = mw.Make(name, /*boss=*/true);
    // To the right of the boss, because looks face left when unflipped and only a target on this
    // side makes it turn.
    mw.MakeTarget({0.5f, 0});
    mw.tw.StepSeconds(0.55);  // takes the target, then attacks it: it turns right
    ASSERT_EQ(boss->currentState, LivingEntity::EntityState::Attack);
    // The turn sets x to -1 on the look alone, while the double size sits on the monster's root.
    // Multiplied down the tree they give -2 by 2; a turn written to the root would have lost the
    // size.
    EXPECT_FLOAT_EQ(boss->prefab->transform()->localScale().x, -1);
    EXPECT_FLOAT_EQ(boss->animator->transform()->lossyScale().x, -2);
    EXPECT_FLOAT_EQ(boss->animator->transform()->lossyScale().y, 2);
  }
}

// Steps frames until `done` holds (at most `seconds`); returns the game time then.
template <class F>
double StepUntil(MonsterWorld& mw, double seconds, F done) {
  // The limit is in game time. A timeout also just returns the time reached, so the caller's next
  // check has to tell whether the condition was met.
  const double end = mw.tw.world().time() + seconds;
  while (!done() && mw.tw.world().time() < end) mw.tw.Step();
  return mw.tw.world().time();
}

// Searches the sounds played so far in this world. Reading them does not clear them, so a clip
// heard once keeps counting as played.
bool Played(MonsterWorld& mw, const std::string& clip) {
  auto s = mw.SoundsPlayed();
  return std::find(s.begin(), s.end(), clip) != s.end();
}

TEST(EnemyCombat, TheBlowStartsAfterItsPeriodAndLandsLater) {
  MonsterWorld mw;
  Enemy* e = mw.Make("GreenSlime");  // level 2: attack 4
  Dummy* target = mw.MakeTarget({0.6f, 0});
  // Without defence the blow's 4 arrives whole, and 100 falls to 96.
  target->defence = 0;
  mw.tw.random().PushInt(99);  // no critical

  const double started = StepUntil(mw, 3, [&] { return Played(mw, "MonsterAttack"); });
  // The world starts at time 0, so this is the full 1.5 s between blows, with at most two frames
  // of 1/60 s on top for noticing the target.
  EXPECT_GE(started, 1.5);
  EXPECT_LT(started, 1.5 + 1.0 / 30);
  // The sound marks the start of the swing. Damage and the hit sound come about 0.3 s later, so
  // nothing may have changed yet.
  EXPECT_EQ(target->health(), 100);
  EXPECT_FALSE(Played(mw, "PlayerHit"));
  EXPECT_EQ(e->targetEntity.get(), target);

  const double landed = StepUntil(mw, 1, [&] { return target->health() != 100; });
  EXPECT_NEAR(landed - started, 0.3, 1.0 / 30);
  EXPECT_EQ(target->health(), 96);
  EXPECT_EQ(mw.SoundsPlayed(), (std::vector<std::string>{"MonsterAttack", "PlayerHit"}));
  // The critical roll used the one queued draw. With no barrier present there is no counter roll.
  EXPECT_EQ(mw.tw.random().pendingInts(), 0u);
}

TEST(EnemyCombat, ACriticalBlowAddsItsShareBeforeArmour) {
  MonsterWorld mw;
  mw.db->Maps.Entities[1].Level = 10;  // attack 12
  mw.Make("GreenSlime");
  Dummy* target = mw.MakeTarget({0.6f, 0});
  target->defence = 100;
  target->damageReduction = 3;
  // The 18 is the critical damage of 150 percent taken from 12. The sum of 30 against armour 100
  // becomes 15, and the reduction leaves 12.
  mw.tw.random().PushInt(4);  // below the rate of 5: 12 + 18 = 30, halved by armour, less 3
  StepUntil(mw, 3, [&] { return target->health() != 100; });
  EXPECT_EQ(target->health(), 100 - 12);
}

// Gives the scene a hero who carries a counter barrier. He is not the one being hit: the dummy is
// the target, and the barrier is found through the scene's player.
struct Barrier {
  engine::Ref<Player> hero;
  explicit Barrier(MonsterWorld& mw, int magicBonus) {
    engine::GameObject* go = mw.tw.world().CreateGameObject("Hero");
    hero = go->AddComponent<Player>();
    // This one number raises both the chance of a counter and its damage.
    hero->magicBonus = magicBonus;
    auto* buffs = go->AddComponent<PlayerBuff>();
    auto* buff = mw.tw.world().CreateGameObject("CountBarrier")->AddComponent<BaseBuff>();
    // The buff is recognised by this text in the hero's list of active buffs, so the spelling
    // matters.
    buff->type = "CountBarrier";
    buffs->onBuff.push_back(buff);
    mw.scene->player = hero.get();
  }
};

// The chance is 5 + magicBonus, and a draw below it counters. With no bonus, 4 answers and takes 1
// of 65 health, while 5 does not. With 10, a draw of 14 is below 15 and takes 11, leaving 54. With
// 95 the top draw of 99 still answers, and 96 damage kills.
TEST(EnemyCombat, TheCounterBarrierAnswersEveryBlowByItsChance) {
  struct Case {
    int magicBonus, draw;
    int monsterHealth;  // level 10, 65 health; the counter deals 1 + magicBonus
  } cases[] = {{95, 99, 0}, {0, 4, 64}, {0, 5, 65}, {10, 14, 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.magicBonus) + " with draw " + std::to_string(c.draw));
    MonsterWorld mw;
    mw.db->Maps.Entities[1].Level = 10;
    Enemy* e = mw.Make("GreenSlime");
    Dummy* target = mw.MakeTarget({0.6f, 0});
    Barrier barrier(mw, c.magicBonus);
    // Queued in the order the blow rolls: first the critical, then the counter. Swapped, the
    // critical roll would take the value meant for the barrier.
    mw.tw.random().PushInt(99);  // no critical
    mw.tw.random().PushInt(c.draw);
    const engine::Vec3 before = e->transform()->position();
    StepUntil(mw, 3, [&] { return target->health() != 100; });
    // A few more frames, so a knockback would have had time to move the body before its position
    // is compared.
    mw.tw.Step(5);
    EXPECT_EQ(e->health(), c.monsterHealth);
    EXPECT_EQ(e->dead(), c.monsterHealth == 0);
    // A blow without a direction kills without a knockback.
    EXPECT_FLOAT_EQ(e->transform()->position().x, before.x);
  }
}

TEST(EnemyCombat, ATargetThatDiesDuringTheSwingTakesNothing) {
  MonsterWorld mw;
  mw.Make("GreenSlime");
  Dummy* target = mw.MakeTarget({0.6f, 0});
  // A bonus of 95 makes the counter certain once it is rolled, so a blow that still landed would
  // not go unnoticed.
  Barrier barrier(mw, 95);
  mw.tw.random().PushInt(99);
  StepUntil(mw, 3, [&] { return Played(mw, "MonsterAttack"); });
  // Set directly rather than through a blow, so the death itself plays no hit sound that could
  // confuse the check below.
  target->health(0);
  target->dead(true);
  // Longer than the 0.3 s from swing to landing, so the moment of the hit has passed.
  mw.tw.StepSeconds(0.5);
  EXPECT_FALSE(Played(mw, "PlayerHit"));
  EXPECT_EQ(mw.tw.random().pendingInts(), 1u);  // neither the critical nor the counter drew
}

TEST(EnemyCombat, APausedGameNeitherSwingsNorLands) {
  MonsterWorld mw;
  Enemy* e = mw.Make("GreenSlime");
  Dummy* target = mw.MakeTarget({0.6f, 0});
  mw.tw.random().PushInt(99);
  StepUntil(mw, 3, [&] { return Played(mw, "MonsterAttack"); });
  // Paused between the swing and its landing, so the blow already under way is tested as well as
  // the ones that would follow.
  mw.gm->isGameActive = false;
  // Covers the pending landing and two more attack periods of 1.5 s. A single MonsterAttack in the
  // list shows that no new swing began.
  mw.tw.StepSeconds(3);
  EXPECT_EQ(target->health(), 100);
  EXPECT_EQ(mw.SoundsPlayed(), std::vector<std::string>{"MonsterAttack"});
  EXPECT_EQ(e->rigid->velocity().magnitude(), 0);
}

TEST(EnemyCombat, APausedHitShowsItsReactionButChangesNoHealth) {
  MonsterWorld mw;
  Enemy* e = mw.Make("HornedRabbit");
  // The pause holds back only the loss of health; the bar and the hit animation still react.
  mw.gm->isGameActive = false;
  e->OnDamage(5, e->transform()->position(), {1, 0, 0});
  EXPECT_TRUE(e->healthBar->gameObject()->activeSelf());
  EXPECT_EQ(e->health(), e->startHealth);
  // The animator changes state when a frame runs, so its state is read only after a step.
  mw.tw.Step();
  EXPECT_EQ(e->animator->currentStateName(), "Hit");

  mw.gm->isGameActive = true;
  e->OnDamage(5, e->transform()->position(), {1, 0, 0});
  EXPECT_EQ(e->health(), e->startHealth - 5);
  EXPECT_FLOAT_EQ(e->healthBar->value(), static_cast<float>(e->health()));
}

TEST(EnemyCombat, AKillingBlowRunsTheHandlersFirstThenLaysTheBodyDown) {
  for (const char* name : {"GreenSlime", "HornedRabbit", "Goblin"}) {
    SCOPED_TRACE(name);
    MonsterWorld mw;
    Enemy* e = mw.Make(name);
    auto* feet = e->GetComponent<engine::Collider2D>();
    // Each flag starts at the opposite of what is expected, so the test also fails if the handler
    // never runs.
    bool seenDead = true, seenTagged = false, seenCollider = false;
    // Handlers run inside OnDamage, before the monster is marked dead, untagged and its collider
    // switched off. A handler that looks the monster up by tag or checks dead() therefore still
    // finds it as a living enemy.
    e->OnDeath.AddListener([&] {
      seenDead = e->dead();
      seenTagged = e->CompareTag("Enemy");
      seenCollider = feet->enabled();
    });
    const engine::Vec3 start = e->transform()->position();
    e->OnDamage(e->health() + 10, start, {1, 0, 0});
    EXPECT_FALSE(seenDead);
    EXPECT_TRUE(seenTagged);
    EXPECT_TRUE(seenCollider);
    EXPECT_TRUE(e->dead());
    EXPECT_EQ(e->health(), 0);
    EXPECT_EQ(e->currentState, LivingEntity::EntityState::Death);
    EXPECT_TRUE(e->CompareTag("Untagged"));
    EXPECT_FALSE(feet->enabled());
    EXPECT_FALSE(e->healthBar->gameObject()->activeSelf());
    EXPECT_TRUE(Played(mw, "MonsterDead"));

    // Knocked back away from the blow: two thirds of 0.5 at 60 frames a second.
    EXPECT_TRUE(e->isKnockedBack);
    // Six frames are 0.1 s, enough for the push to end. It must have moved the body by a third of
    // a unit along x only.
    mw.tw.Step(6);
    EXPECT_FALSE(e->isKnockedBack);
    EXPECT_NEAR(e->transform()->position().x - start.x, 0.5f * 2 / 3, 1e-3);
    EXPECT_NEAR(e->transform()->position().y, start.y, 1e-4);

    // Hit and Dead came together: the body stays down.
    mw.tw.StepSeconds(1.5);
    EXPECT_EQ(e->animator->currentStateName(), "Dead");

    // A second blow on the dead changes nothing.
    const int saved = mw.MainSaves();
    // The blow would normally show the bar, and a second death could save again, so both are
    // checked to stay as they were.
    e->OnDamage(5, start, {1, 0, 0});
    EXPECT_FALSE(e->healthBar->gameObject()->activeSelf());
    EXPECT_EQ(mw.MainSaves(), saved);
  }
}

TEST(EnemyMovement, PausedItOnlyStopsActiveItHeadsForItsGoalFacingIt) {
  MonsterWorld mw;
  Enemy* e = mw.Make("Goblin", false, false, {0, 0});
  mw.tw.Step();
  e->currentState = LivingEntity::EntityState::Patrol;
  e->goalPos = {2, 0, 0};
  mw.gm->isGameActive = false;
  // A velocity left from before the pause: the next frame has to clear it, not merely refrain from
  // adding more.
  e->rigid->SetVelocity({1, 1});
  mw.tw.Step();
  EXPECT_EQ(e->rigid->velocity().magnitude(), 0);
  // The goal lies to the right, but a paused monster does not turn towards it and keeps facing
  // left.
  EXPECT_FLOAT_EQ(e->prefab->transform()->localScale().x, 1);

  mw.gm->isGameActive = true;
  mw.tw.Step();
  // Its move speed, 0.8, along the straight line to the goal. The animator gets the same value,
  // which drives the walk.
  EXPECT_NEAR(e->rigid->velocity().x, 0.8f, 1e-4);
  EXPECT_FLOAT_EQ(e->prefab->transform()->localScale().x, -1);
  EXPECT_NEAR(e->animator->GetFloat("Speed"), 0.8f, 1e-4);

  // Measured from where it now stands, since it has already moved, so the goal is surely on its
  // left.
  e->goalPos = e->transform()->position() + engine::Vec3{-3, 0, 0};
  mw.tw.Step();
  EXPECT_FLOAT_EQ(e->prefab->transform()->localScale().x, 1);
}

TEST(EnemyTargeting, ItWandersUntilAnActorTaggedPlayerComesInRange) {
  MonsterWorld mw;
  Enemy* e = mw.Make("GreenSlime");
  // Outside the tracking range of 3; the move to x = 2 later brings it inside.
  Dummy* far = mw.MakeTarget({8, 0});
  mw.tw.StepSeconds(0.3);
  EXPECT_EQ(e->currentState, LivingEntity::EntityState::Patrol);
  EXPECT_FALSE(e->targetEntity);
  far->transform()->SetPosition({2, 0});
  mw.tw.StepSeconds(0.3);
  EXPECT_EQ(e->targetEntity.get(), far);
  // Taking a target and changing state happen in separate passes, so the state is checked after a
  // further 0.3 s.
  mw.tw.StepSeconds(0.3);
  EXPECT_EQ(e->currentState, LivingEntity::EntityState::Tracking);
  // While tracking, the goal is the target's own position, not a point short of it.
  EXPECT_EQ(e->goalPos.x, far->transform()->position().x);
}

}  // namespace
