/*
 * Checks the effects that VFXManager spawns by calling its show methods and then watching the
 * world frame by frame. The tests find what was made by object name, compare its parent, place,
 * scale and text, and step just short of and just past its lifetime to pin down when it goes.
 * Camera zoom and shake are read from the main camera. Since lookups expect a single live object
 * of a name, an earlier effect must be gone before the same one is shown and looked up again.
 */
#include "world/vfx/vfx_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "support/game_fixture.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/vfx/damage_text.h"

using engine::GameObject;
using engine::Vec3;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

// The town of the fixtures' pack with its hero, one frame of 1/60 s at a time.
struct Effects : testing_support::GameFixture {
  Effects() : GameFixture(kPack) { LoadMain(); }
  VFXManager* vfx() { return VFXManager::Instance(); }
  engine::Camera* cam() { return engine::Camera::main(); }
  GameObject* hero() { return MainScene::instance()->playerObject.get(); }
  // Live objects named `name`.
  static std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& o : engine::World::Current().objects())
      if (o->name == name && engine::IsAlive(o.get())) out.push_back(o.get());
    return out;
  }
  // Reports a failure when the count isn't exactly one, but doesn't stop the test: it still
  // returns the first match, or null when there is none, so callers check the pointer.
  static GameObject* One(const std::string& name) {
    auto all = Named(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return all.empty() ? nullptr : all.front();
  }
};

TEST(CriticalHit, ZoomsAlongTheCurveShakesAndEndsAtRest) {
  Effects e;
  e.vfx()->ShowCriticalText({3, 4, 0});
  GameObject* word = e.One("Critical");
  ASSERT_NE(word, nullptr);
  // The word appears 0.8 above the point given: 4 + 0.8 = 4.8.
  EXPECT_NEAR(word->transform()->position().y, 4.8f, 1e-4);
  std::vector<float> fov{e.cam()->fieldOfView};
  float maxShake = 0;
  // Fourteen frames last about 0.233 s, just past the 0.2 s zoom. The value at index k was read
  // after k frames, with index 0 taken before the first step.
  for (int i = 0; i < 14; ++i) {
    e.tw.Step();
    fov.push_back(e.cam()->fieldOfView);
    maxShake = std::max(maxShake, e.cam()->shakeOffset.magnitude());
  }
  const float dt = 1.0f / 60;
  EXPECT_FLOAT_EQ(fov[0], 60);
  // The view narrows in a straight line by 20 over 0.2 s: after 6 frames, 0.1 s, it is 60 - 20 *
  // 0.5 = 50. Frame 12 is left out because it falls right on the 0.2 s end, where rounding decides
  // which side it lands on.
  for (int k = 1; k <= 11; ++k) EXPECT_NEAR(fov[k], 60 - 20 * (k * dt / 0.2f), 1e-3) << k;
  EXPECT_FLOAT_EQ(fov.back(), 60) << "snaps back after 0.2 s";
  EXPECT_GT(maxShake, 0);
  EXPECT_LE(maxShake, 0.1f + 1e-5f);
  EXPECT_EQ(e.cam()->shakeOffset.magnitude(), 0);
  EXPECT_EQ(word->GetComponentInChildren<engine::Text>()->text, "Critical");

  // Two crits 0.1 s apart: the first shake ends while the second runs, and
  // the camera is at rest once both have.
  e.vfx()->ShowCriticalText({0, 0, 0});
  e.tw.StepSeconds(0.1);
  e.vfx()->ShowCriticalText({0, 0, 0});
  // This is 0.25 s after the first crit, whose 0.2 s are over, and 0.15 s into the second. The
  // next 0.1 s carries the second past its end too.
  e.tw.StepSeconds(0.15);
  EXPECT_GT(e.cam()->shakeOffset.magnitude(), 0) << "the second shake is still running";
  e.tw.StepSeconds(0.1);
  EXPECT_EQ(e.cam()->shakeOffset.magnitude(), 0);
  EXPECT_FLOAT_EQ(e.cam()->fieldOfView, 60);
}

TEST(FloatingTexts, EachTemplateTakesItsStyleGrowsShrinksFadesAndGoes) {
  Effects e;
  // Lift is the expected height above the point passed in, and speed is how fast the text runs
  // through its growth and shrinking.
  struct Case {
    const char* name;
    std::function<void(VFXManager&)> show;
    const char* text;
    float lift, minFontSize, speed;
    engine::Color color;
  } cases[] = {
      {"PlayerDamageText",
       [](VFXManager& v) {
         v.ShowPlayerDamageText(0, {1, 1, 0});
       },
       "0",
       1,
       4.2f,
       2,
       {1, 0.3f, 0.3f, 1}},
      {"EnemyDamageText",
       [](VFXManager& v) {
         v.ShowEnemyDamageText(1234, {1, 1, 0});
       },
       "1234", 1, 3, 1.5f, engine::Color::White()},
      {"Miss",
       [](VFXManager& v) {
         v.ShowMissText({1, 1, 0});
       },
       "Miss",
       0.5f,
       3.2f,
       2,
       {0.7f, 0.7f, 0.72f, 1}},
      {"Critical",
       [](VFXManager& v) {
         v.ShowCriticalText({1, 1, 0});
       },
       "Critical",
       0.8f,
       3.4f,
       2,
       {1, 0.6f, 0.15f, 1}},
  };
  for (const Case& c : cases) {
    c.show(*e.vfx());
    // Held as a Ref because the object destroys itself during the steps below, and the alive check
    // needs something that can outlast it.
    engine::Ref<GameObject> go(e.One(c.name));
    ASSERT_TRUE(go) << c.name;
    auto* dt = go->GetComponent<DamageText>();
    EXPECT_FLOAT_EQ(dt->minFontSize, c.minFontSize) << c.name;
    EXPECT_FLOAT_EQ(dt->sizeChangeSpeed, c.speed) << c.name;
    EXPECT_NEAR(go->transform()->position().y, 1 + c.lift, 1e-4) << c.name;
    // Read before the first step, so that the peak can be compared with the size the text was born
    // with.
    const float start = dt->fontSize;
    e.tw.Step();
    EXPECT_EQ(dt->txt->text, c.text) << c.name;
    EXPECT_EQ(dt->alpha.r, c.color.r) << c.name;
    EXPECT_EQ(dt->alpha.g, c.color.g) << c.name;
    // Growth lasts until the text's clock reaches 0.2: 0.1 s at speed 2, about 0.133 s at 1.5.
    float peak = start, peakAt = 0;
    for (int i = 0; i < 20; ++i) {  // 0.33 s: within the text's life
      if (dt->fontSize > peak) {
        peak = dt->fontSize;
        // One step was taken before the loop, so pass i sees the text after i + 1 frames.
        peakAt = static_cast<float>(i + 1) / 60;
      }
      e.tw.Step();
    }
    ASSERT_TRUE(engine::IsAlive(go)) << c.name;
    // At speed 2 the peak is due at 0.1 s, frame 6; at 1.5 it is due at about 0.133 s, frame 8.
    // The margin is one and a half frames.
    EXPECT_NEAR(peakAt, 0.2f / c.speed, 1.5f / 60) << c.name;
    EXPECT_GT(peak, start) << c.name;
    // The size may dip below its minimum by up to two frames of shrinking, about 0.067 at speed 2.
    EXPECT_GE(dt->fontSize, c.minFontSize - 2.f / 60 * c.speed) << c.name;
    EXPECT_LT(dt->alpha.a, 0.7f) << c.name;
    EXPECT_GT(dt->alpha.a, 0) << c.name << ": an exponential fade";
    EXPECT_GT(go->transform()->position().y, 1 + c.lift) << c.name << " rises";
    e.tw.StepSeconds(0.1);
    EXPECT_TRUE(e.Named(c.name).empty()) << c.name << " is gone after 0.4 s";
  }
}

TEST(EffectTemplates, ParentsPlacesAndLifetimes) {
  Effects e;
  GameObject* hero = e.hero();
  ASSERT_NE(hero, nullptr);
  // Taken once, and the expected places below are built from it, so the hero has to be back here
  // whenever a case runs.
  const Vec3 at = hero->transform()->position();
  VFXManager* v = e.vfx();
  // Position is where the effect should end up, not the point passed in: the sword hit, for one,
  // is shown at y 2 and expected at 2.4. Only x and y are compared.
  struct Case {
    const char* name;
    std::function<void()> show;
    bool heroChild;
    Vec3 position;
    double lifetime;
    float scale;
  } cases[] = {
      {"SwordHitMiniYellow",
       [&] {
         v->ShowSwordHitEffect({2, 2, 0}, {0, 1, 0});
       },
       false,
       {2, 2.4f, 0},
       3,
       1},
      {"LightningStrikePink",
       [&] {
         v->ShowCounterEffect({2, 2, 0});
       },
       false,
       {2, 2, 0},
       3,
       1},
      {"CartoonShieldBuff", [&] { v->ShowShieldEffect(); }, true, at, 0.5, 1},
      {"FlareSharpRed",
       [&] {
         v->ShowPotionEffect(at, {1, 0, 0});
       },
       true, at + Vec3{0, 0.4f, 0}, 3, 1},
      {"FlareSharpBlue",
       [&] {
         v->ShowManaPotionEffect(at, {1, 0, 0});
       },
       true, at + Vec3{0, 0.4f, 0}, 3, 1},
      {"FlashExplosionYellow", [&] { v->ShowFriendEffect(); }, false, at + Vec3{0, 0.4f, 0}, 3, 2},
      {"MagicBuffYellow",
       [&] {
         v->ShowBuffEffect({1, 1, 0});
       },
       false,
       {1, 1, 0},
       3,
       1},
      {"HealOnce",
       [&] {
         v->ShowHealEffect({1, 1, 0});
       },
       false,
       {1, 1, 0},
       3,
       1},
      {"HealBig",
       [&] {
         v->ShowHealAuraEffect({1, 1, 0});
       },
       false,
       {1, 1, 0},
       3,
       2},
      {"LightningStrikeSharpBlue",
       [&] {
         v->ShowLightningEffect({1, 1, 0});
       },
       false,
       {1, 1, 0},
       3,
       1},
      {"ShieldSoftPurple",
       [&] {
         v->ShowBarrierEffect({1, 1, 0});
       },
       false,
       {1, 1.5f, 0},
       0.3,
       0.3f},
      {"LevelupCylinderWhite",
       [&] {
         v->ShowLevelUpEffect({1, 1, 0}, 7);
       },
       false,
       {1, 1, 0},
       3,
       1},
  };
  for (const Case& c : cases) {
    c.show();
    GameObject* go = e.One(c.name);
    ASSERT_NE(go, nullptr) << c.name;
    // Checks both ways: an effect marked as the hero's must hang on him, and the others must not.
    EXPECT_EQ(go->transform()->parent() == hero->transform(), c.heroChild) << c.name;
    EXPECT_NEAR(go->transform()->position().x, c.position.x, 1e-4) << c.name;
    EXPECT_NEAR(go->transform()->position().y, c.position.y, 1e-4) << c.name;
    EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-5) << c.name;
    if (c.heroChild) {
      // Moving the hero tells a real child from an object that was merely placed at his position.
      // He is moved back at once for the cases that follow.
      hero->transform()->Translate({1, 0, 0});
      EXPECT_NEAR(go->transform()->position().x, c.position.x + 1, 1e-4) << c.name << " follows the hero";
      hero->transform()->Translate({-1, 0, 0});
    }
    // The two waits bracket the lifetime: an effect of 3 s must still be there at 2.95 s and be
    // gone at 3.05 s.
    e.tw.StepSeconds(c.lifetime - 0.05);
    EXPECT_EQ(e.Named(c.name).size(), 1u) << c.name;
    e.tw.StepSeconds(0.1);
    EXPECT_TRUE(e.Named(c.name).empty()) << c.name;
  }

  // The sword hit turns to its normal; the potion takes no rotation.
  v->ShowSwordHitEffect({0, 0, 0}, {0, 1, 0});
  // A normal pointing straight up gives 90 degrees, so the angle is measured from the positive x
  // axis.
  EXPECT_NEAR(e.One("SwordHitMiniYellow")->transform()->rotation(), 90, 1e-3);
  v->ShowPotionEffect(at, {0, 1, 0});
  EXPECT_EQ(e.One("FlareSharpRed")->transform()->rotation(), 0);
}

TEST(EffectTemplates, TheSwordSlashFacesTheHerosTarget) {
  Effects e;
  Player* hero = MainScene::instance()->player.get();
  ASSERT_NE(hero, nullptr);
  auto* target = e.tw.world().CreateGameObject("Target")->AddComponent<LivingEntity>();
  hero->targetEntity = target;
  struct Case {
    float dx;
    float scaleX, scaleY;
  } cases[] = {{2, 0.5f, 0.5f}, {-2, -0.5f, 0.5f}, {0, -1, 1}};
  // A target to the right gives a positive x scale and one to the left mirrors it. With the target
  // at the hero's own x, neither side applies and the scale is -1 by 1.
  for (const Case& c : cases) {
    const float x = hero->transform()->position().x;  // the hero walks to its target between cases
    target->transform()->SetPosition({x + c.dx, 0, 0});
    e.vfx()->ShowSwordEffect();
    GameObject* slash = e.One("SwordSlashMiniWhite");
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->transform()->localScale().x, c.scaleX) << c.dx;
    EXPECT_EQ(slash->transform()->localScale().y, c.scaleY) << c.dx;
    // The old slash has to go before the next case, or One would find two.
    engine::Destroy(slash);
    e.tw.Step();
  }
  hero->targetEntity.reset();
  e.vfx()->ShowSwordEffect();
  EXPECT_TRUE(e.Named("SwordSlashMiniWhite").empty()) << "no target, no slash";
}

TEST(EffectTemplates, TheLevelUpBannerShowsUnderTheToastHolderForOneAndAHalfSeconds) {
  Effects e;
  e.vfx()->ShowLevelUpEffect({0, 0, 0}, 12);
  GameObject* holder = GameObject::Find("ToastHolder");
  ASSERT_NE(holder, nullptr);
  // The town's start hands out the first quest, whose toast shares the holder.
  std::vector<GameObject*> banners;
  for (engine::Transform* child : holder->transform()->children())
    if (child->gameObject()->name == "LevelUp") banners.push_back(child->gameObject());
  ASSERT_EQ(banners.size(), 1u);
  GameObject* banner = banners[0];
  EXPECT_EQ(banner->transform()->Find("Level")->gameObject()->GetComponent<engine::Text>()->text, "12");
  engine::Ref<GameObject> kept(banner);
  // The banner must live through 1.45 s and be gone by 1.55 s, which brackets its one and a half
  // seconds.
  e.tw.StepSeconds(1.45);
  EXPECT_TRUE(engine::IsAlive(kept));
  e.tw.StepSeconds(0.1);
  EXPECT_FALSE(engine::IsAlive(kept));
  EXPECT_EQ(e.Named("LevelupCylinderWhite").size(), 1u) << "the pillar stays 3 s";
}

TEST(EffectTemplates, AShowThatNeedsAMissingHeroOrHolderMakesNothing) {
  Effects e;
  engine::Destroy(e.hero());
  engine::Destroy(GameObject::Find("ToastHolder"));
  // The step lets both removals finish, so that they can't change the object count taken below.
  e.tw.Step();
  // The manager is fetched before counting because its first use creates an object, which would
  // otherwise look like a spawned effect.
  VFXManager* v = e.vfx();
  const size_t before = e.tw.world().objects().size();
  v->ShowShieldEffect();
  v->ShowPotionEffect({0, 0, 0}, {0, 1, 0});
  v->ShowManaPotionEffect({0, 0, 0}, {0, 1, 0});
  v->ShowFriendEffect();
  v->ShowShapeChangeEffect();
  v->ShowSwordEffect();
  v->ShowLevelUpEffect({0, 0, 0}, 3);
  // An unchanged count also means that the level-up call left no pillar behind: without a holder
  // for the banner, it makes neither.
  EXPECT_EQ(e.tw.world().objects().size(), before);
  EXPECT_TRUE(e.tw.Logged("ShowShieldEffect: no player, nothing is shown"));
  EXPECT_TRUE(e.tw.Logged("ShowLevelUpEffect: no ToastHolder, nothing is shown"));
  // The manager makes itself once and is found after that.
  EXPECT_EQ(e.Named("VFXManager").size(), 1u);
  EXPECT_EQ(VFXManager::Instance(), v);
}

}  // namespace
