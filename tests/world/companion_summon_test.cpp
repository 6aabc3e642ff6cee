// Summoning the companion through its buff, replacing it, dismissing it and
// its death.
#include <gtest/gtest.h>

#include "companion_fixture.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/ui/slider.h"

namespace {

using companion_test::CompanionWorld;
using companion_test::kApprentice;
using companion_test::kScout;
using companion_test::kSquire;

// A fixture on the shared companion world that adds two views of the party list. The tests use
// them to check that the list follows the companion as it is summoned, replaced and dismissed.
class Summons : public CompanionWorld {
 public:
  // Counts only entries whose object still lives, so an entry left by a destroyed companion adds
  // nothing. The hero has an entry too: 2 means hero and companion, 1 means the hero alone.
  int PartySize() const {
    int n = 0;
    for (auto& m : scene->playerParty) n += engine::IsAlive(m.get());
    return n;
  }
  bool InParty(const Allince* a) const {
    for (auto& m : scene->playerParty)
      if (m.get() == a) return true;
    return false;
  }
};

TEST_F(Summons, TheBuffSummonsTheSelectedCompanionBesideTheHeroFromItsTemplate) {
  struct Case {
    int id;
    const char* name;
    AttackType type;
    const char* controller;
  };
  const Case cases[] = {{kSquire, "Squire", AttackType::Sword, "Animations/Humanoid/Sword"},
                        {kScout, "Scout", AttackType::Bow, "Animations/Humanoid/Bow"},
                        {kApprentice, "Apprentice", AttackType::Magic, "Animations/Humanoid/Magic"}};
  // The hero stands 5 units from the origin. A companion placed 2 units from the origin instead of
  // from the hero would be at least 3 away and fail the distance check below.
  PutHero({4, 3});
  tw.Step();
  for (const Case& c : cases) {
    Own(c.id);
    StartFriendBuff(c.id);
    Allince* a = scene->allince.get();
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->gameObject()->name, c.name);
    EXPECT_EQ(a->gameObject()->tag(), "Player");
    EXPECT_EQ(a->friendId, c.id);
    EXPECT_EQ(a->attackType, c.type);
    EXPECT_NEAR(engine::Vec3::Distance(a->transform()->position(), {4, 3, 0}), 2, 1e-4) << c.name;
    ASSERT_NE(a->playerPrefabs.get(), nullptr);
    ASSERT_NE(a->animator.get(), nullptr);
    EXPECT_EQ(a->animator->controller(), engine::AnimatorControllers::Load(c.controller)) << c.name;
    EXPECT_EQ(a->playerPrefabs->skin(), std::string("Sprites/Body/Friend/") + c.name);
    EXPECT_FALSE(a->healthBar->interactable);
    EXPECT_EQ(a->healthBar->value(), static_cast<float>(a->startHealth));
    EXPECT_EQ(a->health(), a->startHealth);
    EXPECT_EQ(a->mana(), a->startMana);
    EXPECT_TRUE(InParty(a));
    EXPECT_EQ(db->currentFriend(), c.id);
    // The name counts are taken one frame later, once the replaced companion's object has gone
    // from the world.
    tw.Step();
    // One companion at a time: the new buff replaced the old one and its companion.
    EXPECT_EQ(Count("Squire") + Count("Scout") + Count("Apprentice"), 1) << c.name;
    EXPECT_EQ(PartySize(), 2) << c.name;
    EXPECT_EQ(ActiveBuffs(), std::vector<std::string>{"Friend"});
  }
}

TEST_F(Summons, NoneDismissesThePresentOneAndEndsItsBuff) {
  Own(kSquire);
  StartFriendBuff(kSquire);
  ASSERT_TRUE(scene->allince);
  // An id of -1 asks for no companion. The scene's reference, the buff, the stored choice and the
  // party are checked right after the call, the object itself only after a frame.
  scene->SummonFriend(-1);
  EXPECT_FALSE(scene->allince);
  EXPECT_TRUE(ActiveBuffs().empty());
  EXPECT_EQ(db->currentFriend(), -1);
  EXPECT_EQ(PartySize(), 1);
  tw.Step();
  EXPECT_EQ(Count("Squire"), 0);
}

TEST_F(Summons, AStaleChoiceSummonsNothingAndWarns) {
  // The settings outlive the main save: they may name a companion this save
  // does not own, or one the tables no longer hold.
  struct Case {
    const char* what;
    int id;
    bool owned;
  };
  const Case cases[] = {{"not owned", kScout, false}, {"no Friends row", 42, true}};
  for (const Case& c : cases) {
    // The first case leaves the list empty. The second owns id 42, so only the lack of a table row
    // can stop that summon.
    db->userData.friendData.clear();
    if (c.owned) Own(c.id);
    // Without this the warning logged for the first case would also satisfy the check for the
    // second.
    tw.ClearLogs();
    StartFriendBuff(c.id);
    EXPECT_FALSE(scene->allince) << c.what;
    EXPECT_EQ(PartySize(), 1) << c.what;
    EXPECT_TRUE(tw.LoggedContaining("none is summoned")) << c.what;
  }
}

TEST_F(Summons, DeathDismissesTwoSecondsLater) {
  Own(kSquire);
  StartFriendBuff(kSquire);
  Allince* a = scene->allince.get();
  ASSERT_NE(a, nullptr);
  // 50 more than full health, so a single blow kills.
  a->OnDamage(a->startHealth + 50, {}, {});
  ASSERT_TRUE(a->dead());
  EXPECT_EQ(a->currentState, LivingEntity::EntityState::Death);
  EXPECT_EQ(Played(SFX::PlayerDead), 1);
  EXPECT_FALSE(a->healthBar->transform()->parent()->gameObject()->activeSelf());
  // The two steps bracket the delay: at 1.9 s the dead companion and its buff are still there, at
  // 2.1 s both are gone.
  tw.StepSeconds(1.9);
  EXPECT_EQ(scene->allince.get(), a);
  EXPECT_EQ(ActiveBuffs(), std::vector<std::string>{"Friend"});
  tw.StepSeconds(0.2);
  EXPECT_FALSE(scene->allince);
  EXPECT_EQ(Count("Squire"), 0);
  EXPECT_EQ(PartySize(), 1);
  EXPECT_TRUE(ActiveBuffs().empty());
  EXPECT_EQ(db->currentFriend(), -1);
}

TEST_F(Summons, EverySummonStartsFullWhateverTheLastOneHad) {
  Allince* a = Summon(kSquire);
  ASSERT_NE(a, nullptr);
  // Both pools are lowered first, health by 30 and mana to nothing, so a value carried over to the
  // next summon would show.
  a->OnDamage(30, {}, {});
  a->UseMana(a->mana());
  scene->SummonFriend(kSquire);
  tw.Step();
  Allince* b = scene->allince.get();
  ASSERT_NE(b, nullptr);
  // Only the address of the first companion is compared, because the second summon has already
  // replaced it.
  EXPECT_NE(a, b);
  EXPECT_EQ(b->health(), b->startHealth);
  EXPECT_EQ(b->mana(), b->startMana);
  EXPECT_EQ(Count("Squire"), 1);
}

}  // namespace
