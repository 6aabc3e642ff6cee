/*
 * Runs a real hero in the main scene step by step and checks how it hunts, moves, attacks,
 * regenerates and dies. Field prepares the constants, the scene and the popup holder and spawns
 * the hero last, because set-up reads what is there at that moment. A test then places targets or
 * presses keys, lets time pass through the step helpers, and reads the hero's state, the body's
 * velocity and the count of sounds played. Input is followed at each step, while targets and
 * attacks are decided at a slower re-evaluation, so several checks wait for a condition and not
 * for a fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "ui/popups/dead_popup.h"
#include "ui/ui_templates.h"
#include "ui/widgets/placement.h"
#include "world/hero_fixture.h"

namespace {

using hero_test::HeroWorld;

// A field map (or the town) with a hero that walks 2 units a second.
struct Field : HeroWorld {
  MainScene* scene = nullptr;
  Player* hero = nullptr;
  explicit Field(bool inTown = false, engine::Vec3 at = {}) {
    // Has to come before Spawn, which computes the move speed from this constant. The velocity
    // checks below rely on the 2.
    for (auto& row : db->GameConstants.Entities)
      if (row.Name == "DefaultMoveSpeed") row.Value = 2;
    scene = Scene(inTown);
    RegisterUiTemplates(tw.world());
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    widgets::CreateHolders(canvas->transform(), {"PopupHolder"});
    hero = Spawn(at);
  }
  engine::Vec2 Velocity() const { return hero->rigid->velocity(); }
  engine::Vec3 Position() const { return hero->transform()->position(); }
  // The sign gives the facing: -1 is right and 1 is left. The hero's own transform keeps a scale
  // of 1, so only the drawn body is mirrored.
  float RigScale() const { return hero->playerPrefabs->transform()->localScale().x; }
  // Steps until the predicate holds (at most `seconds`); whether it did.
  template <class P>
  bool StepUntil(P done, double seconds) {
    // Counts each step as 1/60 s. The predicate is tried before each step, so one that already
    // holds costs no time, and once more after the last step.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      tw.Step();
    }
    return done();
  }
};

TEST(PlayerScene, TheHeroHuntsAndKillsATargetFourUnitsAway) {
  Field f;
  Enemy* target = f.Target({4, 0, 0}, 6);
  ASSERT_TRUE(f.StepUntil([&] { return target->dead(); }, 30));
  EXPECT_LT(engine::Vec3::Distance(f.Position(), target->transform()->position()), f.hero->attackRange);
  EXPECT_GE(f.Played("PlayerAttack"), 1);
  EXPECT_GE(f.Played("MonsterHit"), 1);
  EXPECT_EQ(f.RigScale(), -1.f);  // it faced the target on its right
  EXPECT_EQ(f.hero->transform()->localScale().x, 1.f);
}

TEST(PlayerScene, HoldingTheStickStopsAttacksAndLettingGoDropsTheTarget) {
  Field f;
  // At 0.6 the target is already in reach, so the hero attacks without walking first.
  Enemy* target = f.Target({0.6f, 0, 0}, 1000);
  ASSERT_TRUE(f.StepUntil([&] { return f.hero->currentState == LivingEntity::EntityState::Attack; }, 2));
  f.Press(SDL_SCANCODE_UP, true);
  f.tw.Step();
  // Counted one step after the press, so an attack started before the stick took over doesn't fail
  // the comparison.
  const int attacks = f.Played("PlayerAttack");
  f.tw.StepSeconds(2);
  EXPECT_EQ(f.Played("PlayerAttack"), attacks);
  // Two seconds at 2 units a second is about 4 units; 3 leaves room for the start.
  EXPECT_GT(f.Position().y, 3);
  EXPECT_EQ(f.hero->targetEntity.get(), target);  // still chosen, only not fought

  // Let go at a step the stick itself decided (no re-evaluation just before).
  ASSERT_TRUE(f.StepUntil([&] { return f.hero->currentState == LivingEntity::EntityState::Control; }, 1));
  f.Press(SDL_SCANCODE_UP, false);
  f.tw.Step();
  EXPECT_EQ(f.hero->targetEntity.get(), nullptr);
  EXPECT_EQ(f.hero->currentState, LivingEntity::EntityState::Idle);
  EXPECT_EQ(f.Velocity(), (engine::Vec2{0, 0}));
  // The hunt starts again at the next re-evaluation.
  EXPECT_TRUE(f.StepUntil([&] { return f.hero->targetEntity.get() == target; }, 0.5));
}

TEST(PlayerScene, KeysAndTheOnScreenStickMoveAndFaceTheRigOnly) {
  Field f;
  engine::Canvas* canvas = engine::CreateCanvas("Canvas");
  engine::GameObject* stickGo = ui_test::Box("Joystick", canvas->transform(), {20, 20, 100, 100});
  stickGo->AddComponent<engine::Image>();
  auto* stick = stickGo->AddComponent<engine::Joystick>();
  ui_test::Pointer ptr(f.tw);
  f.tw.Step();

  f.Press(SDL_SCANCODE_RIGHT, true);
  f.tw.StepSeconds(0.5);
  EXPECT_NEAR(f.Velocity().x, 2, 1e-4);
  EXPECT_EQ(f.RigScale(), -1.f);
  EXPECT_EQ(f.hero->lookDirection, LookDirection::Right);
  EXPECT_FLOAT_EQ(f.hero->animator->GetFloat("Speed"), 2);

  // The box starts at 20 and is 100 wide, so its centre is at 70 and a press at 45 is 25 to the
  // left, level with the centre.
  ptr.Down({45, 70});  // the stick, pushed left, wins over the key
  f.tw.StepSeconds(0.2);
  EXPECT_LT(stick->Horizontal(), 0);
  EXPECT_NEAR(f.Velocity().x, -2, 1e-4);
  EXPECT_EQ(f.RigScale(), 1.f);
  EXPECT_EQ(f.hero->lookDirection, LookDirection::Left);

  // Both inputs are released, since either one alone would keep the hero moving.
  f.Press(SDL_SCANCODE_RIGHT, false);
  ptr.Up({45, 70});
  f.tw.StepSeconds(0.1);
  EXPECT_EQ(f.Velocity(), (engine::Vec2{0, 0}));
  EXPECT_EQ(f.RigScale(), 1.f);  // the facing stays
  EXPECT_EQ(f.hero->transform()->localScale().x, 1.f);
}

TEST(PlayerScene, PausedPlayStopsTheBodyOnAFieldMapAndInTown) {
  for (bool inTown : {false, true}) {
    SCOPED_TRACE(inTown ? "town" : "field");
    Field f(inTown);
    f.Press(SDL_SCANCODE_RIGHT, true);
    f.tw.StepSeconds(0.3);
    ASSERT_GT(f.Velocity().x, 0);
    f.gm->isGameActive = false;
    f.tw.Step();
    const engine::Vec3 at = f.Position();
    f.tw.StepSeconds(1);
    EXPECT_EQ(f.Velocity(), (engine::Vec2{0, 0}));
    EXPECT_NEAR(f.Position().x, at.x, 1e-4);
    // Released during the pause on purpose: a controlX still at 1 shows that the field map didn't
    // read the input, while the town has already gone back to 0.
    f.Press(SDL_SCANCODE_RIGHT, false);
    f.tw.Step();
    EXPECT_EQ(f.hero->controlX, inTown ? 0.f : 1.f);  // only the town still reads the input
  }
}

TEST(PlayerScene, HeavyStepThreeKeepsTheHeroFacingItsTargetWithoutAttacking) {
  Field f;
  f.Buff(f.hero, "HeavyStep3");
  f.Target({0.6f, 0, 0}, 1000);
  // Long enough for many re-evaluations. The hero enters the Attack state and turns to the target,
  // yet no attack sound may play.
  f.tw.StepSeconds(3);
  EXPECT_EQ(f.hero->currentState, LivingEntity::EntityState::Attack);
  EXPECT_EQ(f.Played("PlayerAttack"), 0);
  EXPECT_EQ(f.RigScale(), -1.f);
}

TEST(PlayerScene, AtMostOneAttackStartsPerReEvaluation) {
  Field f;
  Enemy* target = f.Target({0.6f, 0, 0}, 100000);
  // At this speed about 40 attacks would fit in two seconds. With a start only at each
  // re-evaluation there are about 8, and the bounds of 6 and 9 allow for where the periods begin
  // and end.
  f.hero->attackSpeed = 0.05f;
  f.hero->attackAnimationDelay = 0.01f;
  f.tw.StepSeconds(2.01);
  const int attacks = f.Played("PlayerAttack");
  EXPECT_GE(attacks, 6);
  EXPECT_LE(attacks, 9);  // one per 0.25 s, not one per 0.05 s
  EXPECT_GT(100000 - target->health(), 0);
}

TEST(PlayerScene, RegenerationRunsWhilePausedAndStopsUnderHeavyStepOne) {
  struct Case {
    const char* name;
    bool paused, heavy;
  };
  for (const Case& c : {Case{"playing", false, false}, Case{"paused", true, false}, Case{"heavy", false, true}}) {
    SCOPED_TRACE(c.name);
    Field f;
    f.hero->hpRegen = 3;
    f.hero->mpRegen = 2;
    f.hero->health(50);
    f.hero->mana(1);
    if (c.heavy) f.Buff(f.hero, "HeavyStep1");
    f.gm->isGameActive = !c.paused;
    // Two periods plus a margin: health goes 50 + 2 x 3 = 56 and mana 1 + 2 x 2 = 5. Under
    // HeavyStep1 both stay where they were.
    f.tw.StepSeconds(f.hero->hpRegenTime * 2 + 0.1);
    EXPECT_EQ(f.hero->health(), c.heavy ? 50 : 56);
    EXPECT_EQ(f.hero->mana(), c.heavy ? 1 : 5);
    if (c.heavy) {  // potions and magic still heal
      f.hero->RestoreHealth(5);
      EXPECT_EQ(f.hero->health(), 55);
    }
  }
}

TEST(PlayerScene, TheRegenPeriodIsReadAgainAtEveryWait) {
  Field f;
  f.hero->hpRegen = 1;
  f.hero->health(10);
  f.hero->hpRegenTime = 1;  // read at the next wait, after the first period
  // The wait already under way keeps the original period and gives 1. The rest holds three waits
  // of 1 s, with 0.05 s to spare, so 10 becomes 14.
  f.tw.StepSeconds(f.hero->originalHpRegenTime + 3.05);
  EXPECT_EQ(f.hero->health(), 10 + 1 + 3);
}

TEST(PlayerScene, DeathEmptiesManaPausesPointsHomeAndTheNextBuildStartsWithOneHealth) {
  {
    Field f;
    MapEntity town, meadow;
    town.Id = 4, town.Area = "Town";
    meadow.Id = 9, meadow.Area = "Meadow";
    // The town is listed second, so taking simply the first row would send the hero to the wrong
    // map.
    f.db->Maps.Entities = {meadow, town};
    f.db->currentMap(9);
    ASSERT_GT(f.hero->mana(), 0);
    int handlers = 0;
    f.hero->OnDeath.Connect(f.hero, [&] { ++handlers; });
    // Five more than the health, to show that it stops at 0 and doesn't go negative, in the hero
    // and in the store.
    f.hero->OnDamage(f.hero->health() + 5, {}, {});
    EXPECT_TRUE(f.hero->dead());
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(f.hero->mana(), 0);
    EXPECT_EQ(f.db->mana(), 0);
    EXPECT_EQ(f.db->health(), 0);
    EXPECT_EQ(f.hero->currentState, LivingEntity::EntityState::Death);
    EXPECT_FALSE(f.gm->isGameActive);
    EXPECT_EQ(f.db->currentMap(), town.Id);
    EXPECT_FALSE(f.tw.world().sceneLoadPending());  // no load until the window closes
    EXPECT_FALSE(f.hero->healthBar->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(f.Played("PlayerDead"), 1);

    // A stat rebuild on the dead hero (as each ending buff runs) leaves death's values.
    f.hero->ResetMyStat();
    EXPECT_EQ(f.hero->health(), 0);
    EXPECT_EQ(f.db->health(), 0);
    f.tw.StepSeconds(0.6);
    EXPECT_EQ(f.hero->animator->currentStateName(), "Dead");
    // Waits longer than a whole regeneration period, so a tick that ignored death would show up.
    f.tw.StepSeconds(f.hero->hpRegenTime + 1);
    EXPECT_EQ(f.hero->health(), 0);  // the dead do not regenerate
    EXPECT_EQ(f.Velocity(), (engine::Vec2{0, 0}));
    EXPECT_NE(engine::FindObjectOfType<DeadPopup>(), nullptr);

    // The next build of the main scene (the death window reloads it).
    engine::Destroy(f.hero->gameObject());
    f.tw.Step();
    // The stored health is 0 at this point. Set-up raises it to 1 and writes that back, so the new
    // hero isn't dead from the start; mana may stay at 0.
    Player* next = f.Spawn();
    EXPECT_EQ(next->health(), 1);
    EXPECT_EQ(next->mana(), 0);
    EXPECT_EQ(f.db->health(), 1);
  }
}

TEST(PlayerScene, SetupShowsTheBarsWithTheStoredValues) {
  HeroWorld w;
  w.db->health(37);
  w.db->mana(4);
  Player* hero = w.Spawn();
  ASSERT_TRUE(hero->healthBar && hero->manaBar);
  // Both bars hang under one holder, which is what death hides to remove them together.
  engine::GameObject* holder = hero->healthBar->transform()->parent()->gameObject();
  EXPECT_EQ(holder, hero->manaBar->transform()->parent()->gameObject());
  EXPECT_TRUE(holder->activeInHierarchy());
  EXPECT_FLOAT_EQ(hero->healthBar->value(), 37);
  EXPECT_FLOAT_EQ(hero->healthBar->maxValue(), static_cast<float>(hero->startHealth));
  EXPECT_FLOAT_EQ(hero->manaBar->value(), 4);
  EXPECT_FLOAT_EQ(hero->manaBar->maxValue(), static_cast<float>(hero->startMana));
  // The bars are sliders, so they must be made non-interactable or the player could drag them.
  EXPECT_FALSE(hero->healthBar->interactable);
  EXPECT_FALSE(hero->manaBar->interactable);
  EXPECT_EQ(hero->currentState, LivingEntity::EntityState::Idle);
}

}  // namespace
