/*
 * Checks the behaviour actors with health share: taking blows, dying, healing, spending mana,
 * reviving and finding a target. A test builds its own Arena, adds plain actors and drives them by
 * direct calls; results are read at once, without stepping the world. The Arena switches play on
 * first, because damage is ignored while the game is not active.
 */
#include "world/actors/living_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/harness.h"
#include "world/game_manager.h"

namespace {

// A plain actor: the base behaviour and nothing else.
class Dummy : public LivingEntity {};

struct Arena {
  testing_support::TestWorld tw;
  // Owned by the world and kept here so that a test can pause play.
  GameManager* gm = nullptr;
  Arena() {
    gm = tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
    gm->isGameActive = true;
  }
  // Tag and position are set before the component is added, so it finds them already in place.
  Dummy* Actor(const std::string& name, engine::Vec3 at = {}, const std::string& tag = "Untagged") {
    engine::GameObject* go = tw.world().CreateGameObject(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    return go->AddComponent<Dummy>();
  }
};

TEST(LivingEntity, BlowsKillOnceAtZeroAndBelow) {
  struct Case {
    const char* name;
    int health, blow, left;
    bool dies;
  };
  const std::vector<Case> cases = {
      {"to exactly zero", 5, 5, 0, true},
      {"past zero", 5, 7, 0, true},
      {"short of zero", 5, 3, 2, false},
      {"a negative blow heals nothing", 5, -4, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a;
    Dummy* d = a.Actor("Target");
    // Set after the actor is made, because activation fills health from startHealth.
    d->health(c.health);
    int deaths = 0;
    d->OnDeath.Connect(d, [&] { ++deaths; });
    d->OnDamage(c.blow, {}, {});
    EXPECT_EQ(d->health(), c.left);
    EXPECT_EQ(d->dead(), c.dies);
    // A second blow on the dead (or a repeat on the living) changes nothing more.
    d->OnDamage(c.dies ? 3 : 0, {}, {});
    EXPECT_EQ(d->health(), c.left);
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
  }
}

TEST(LivingEntity, PausedPlayIgnoresDamage) {
  Arena a;
  Dummy* d = a.Actor("Target");
  d->health(5);
  a.gm->isGameActive = false;
  d->OnDamage(9, {}, {});
  EXPECT_EQ(d->health(), 5);
  EXPECT_FALSE(d->dead());
}

TEST(LivingEntity, HealingAndManaStayWithinTheirBounds) {
  Arena a;
  Dummy* d = a.Actor("Actor");
  d->startHealth = 50;
  d->startMana = 20;
  d->health(45);
  d->mana(15);
  // Each change is clamped: 45 + 10 stops at 50, 15 + 9 at 20, and 20 - 25 at 0.
  d->RestoreHealth(10);
  EXPECT_EQ(d->health(), 50);
  d->RestoreMana(9);
  EXPECT_EQ(d->mana(), 20);
  d->UseMana(25);
  EXPECT_EQ(d->mana(), 0);
  d->RestoreHealth(2147483647);  // no wrap past the top
  EXPECT_EQ(d->health(), 50);

  d->OnDamage(50, {}, {});
  ASSERT_TRUE(d->dead());
  // The dead regain nothing; only a new activation brings an actor back.
  d->RestoreHealth(10);
  d->RestoreMana(10);
  EXPECT_EQ(d->health(), 0);
  EXPECT_EQ(d->mana(), 0);
}

TEST(LivingEntity, DeathTellsHandlersInOrderWhileAliveThenSwitchesOffOnlyItsOwnColliders) {
  Arena a;
  Dummy* d = a.Actor("Actor");
  auto* body = d->gameObject()->AddComponent<engine::Rigidbody2D>();
  auto* own = d->gameObject()->AddComponent<engine::CircleCollider2D>();
  auto* ownBox = d->gameObject()->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* child = a.tw.world().CreateGameObject("Sensor", d->transform());
  auto* childCollider = child->AddComponent<engine::CircleCollider2D>();
  std::vector<std::string> seen;
  // Handlers run before the dead flag is set and the colliders go off, so one that asks dead() is
  // told no. The body and the child's collider are not touched at all.
  d->OnDeath.Connect(d, [&] {
    seen.push_back(std::string("first dead=") + (d->dead() ? "yes" : "no") +
                   " collider=" + (own->enabled() ? "on" : "off"));
  });
  d->OnDeath.Connect(d, [&] { seen.push_back("second"); });
  d->health(1);
  d->OnDamage(1, {}, {});
  EXPECT_EQ(seen, (std::vector<std::string>{"first dead=no collider=on", "second"}));
  EXPECT_TRUE(d->dead());
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(ownBox->enabled());
  EXPECT_TRUE(childCollider->enabled());
  EXPECT_TRUE(body->enabled());
}

TEST(LivingEntity, ActivationRevivesWithFullHealthAndKeepsMana) {
  Arena a;
  Dummy* d = a.Actor("Actor");
  d->startHealth = 30;
  d->mana(7);
  d->health(1);
  d->OnDamage(1, {}, {});
  ASSERT_TRUE(d->dead());
  // Switching the object off and on is what revives: health comes back from startHealth, while
  // mana stays at 7.
  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  EXPECT_FALSE(d->dead());
  EXPECT_EQ(d->health(), 30);
  EXPECT_EQ(d->mana(), 7);
}

TEST(LivingEntity, NearestByTagTakesTheFirstListedOnATieAndNoneWithoutTheTag) {
  Arena a;
  Dummy* self = a.Actor("Self", {0, 0, 0});
  EXPECT_EQ(self->FindNearestObjectByTag("Enemy"), nullptr);

  a.Actor("Far", {3, 0, 0}, "Enemy");
  Dummy* first = a.Actor("TieA", {0, 2, 0}, "Enemy");
  a.Actor("TieB", {-2, 0, 0}, "Enemy");
  Dummy* hidden = a.Actor("Hidden", {0.5f, 0, 0}, "Enemy");
  // At 0.5 it would be the nearest by far, but inactive objects are passed over.
  hidden->gameObject()->SetActive(false);
  a.Actor("Friend", {1, 0, 0}, "Player");
  EXPECT_EQ(self->FindNearestObjectByTag("Enemy"), first->gameObject());

  // Height counts: a monster above in z is farther than it looks.
  Dummy* low = a.Actor("Low", {1.5f, 0, 1.9f}, "Enemy");
  // Low is about 2.42 away with z counted, farther than the tie at 2; by x and y alone its 1.5
  // would win.
  EXPECT_EQ(self->FindNearestObjectByTag("Enemy"), first->gameObject());
  low->transform()->SetPosition({1.5f, 0, 0});
  EXPECT_EQ(self->FindNearestObjectByTag("Enemy"), low->gameObject());
}

TEST(LivingEntity, ATargetIsGoneOnceDeadOrMarkedForDestruction) {
  Arena a;
  Dummy* self = a.Actor("Self");
  Dummy* target = a.Actor("Target");
  EXPECT_FALSE(self->hasTarget());
  self->targetEntity = target;
  EXPECT_TRUE(self->hasTarget());
  // The object still exists until the frame ends, so hasTarget must notice the mark and not just a
  // missing object.
  engine::Destroy(target->gameObject());
  EXPECT_FALSE(self->hasTarget());  // before the end of the frame

  Dummy* other = a.Actor("Other");
  self->targetEntity = other;
  other->health(1);
  // This target is dead but not destroyed, the other way to lose it.
  other->OnDamage(1, {}, {});
  EXPECT_FALSE(self->hasTarget());
}

}  // namespace
