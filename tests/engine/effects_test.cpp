/*
 * Steps a test world through small time slices and compares an emitter's particle count, visible
 * objects, motion and fading with values worked out by hand. The fixture builds each emitter fully
 * configured before it wakes, and views are found by name: the emitter's name followed by "
 * particle". Emitters that share a world therefore need distinct names, or their views would be
 * counted together.
 */
#include <gtest/gtest.h>

#include "engine/effects/particle_system.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // The setup callback runs inside the awake batch, so bursts, rate and lifetimes are in place
  // before the batch ends. The returned pointer is borrowed from the world and must not be used
  // once the object is destroyed.
  ParticleSystem* Make(const std::string& name, std::function<void(ParticleSystem*)> setup) {
    World& w = tw.world();
    w.BeginAwakeBatch();  // configured before it wakes, as a template would be
    auto* go = w.CreateGameObject(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprites = {Sprites::Find("Animations/Dev/DevSheet", "Idle_0")};
    setup(ps);
    w.EndAwakeBatch();
    return ps;
  }
  int ShownViews(const std::string& name) {
    int n = 0;
    for (auto& o : tw.world().objects())
      if (o->alive() && !o->destroyPending() && o->name == name + " particle" && o->activeInHierarchy()) ++n;
    return n;
  }
  TestWorld tw;
};

TEST_F(ParticleTest, BurstsAndRateOverADurationThenTheStopAction) {
  auto* ps = Make("Impact", [](ParticleSystem* p) {
    p->loop = false;
    p->duration = 1;
    p->emissionRate = 12;
    p->bursts = {{0, 5}, {0.5f, 3}};
    p->lifetimeMin = p->lifetimeMax = 1.5f;
    p->stopAction = ParticleStopAction::Destroy;
  });
  // The Ref reads false once the object is destroyed, so the end of the test need not touch the
  // raw emitter pointer.
  Ref<GameObject> obj = ps->gameObject();
  tw.Step();
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_EQ(ShownViews("Impact"), 5);
  tw.StepSeconds(0.5);  // 0.5 s: second burst plus about six from the rate
  EXPECT_NEAR(ps->particleCount(), 5 + 3 + 6, 1);
  tw.StepSeconds(0.5);
  EXPECT_FALSE(ps->isPlaying()) << "one cycle only";
  EXPECT_NEAR(ps->particleCount(), 5 + 3 + 12, 1);
  // At about 2.3 s only particles emitted after about 0.8 s are within their 1.5 s lifetime:
  // roughly 0.2 s x 12 = 2.
  tw.StepSeconds(1.3);  // the bursts have run out, the last steady ones still fly
  EXPECT_TRUE(obj);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), 12);
  EXPECT_EQ(ShownViews("Impact"), ps->particleCount());
  // About 2.6 s, past the last possible death at 1 + 1.5 = 2.5 s.
  tw.StepSeconds(0.3);
  EXPECT_FALSE(obj) << "destroyed after its last particle";
  tw.Step();
  EXPECT_EQ(ShownViews("Impact"), 0);
}

TEST_F(ParticleTest, LoopingBurstsComeBackEachCycle) {
  auto* ps = Make("Sparks", [](ParticleSystem* p) {
    p->duration = 0.5f;
    p->emissionRate = 0;
    p->bursts = {{0, 3}};
    p->lifetimeMin = p->lifetimeMax = 0.2f;
  });
  std::vector<int> seen;
  for (int i = 0; i < 66; ++i) {  // 1.1 s
    tw.Step();
    if (i % 6 == 0) seen.push_back(ps->particleCount());
  }
  // Sampled every 0.1 s: alive for 0.2 s after each burst at 0, 0.5 and 1.0.
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 0, 0, 0, 3, 3, 0, 0, 0, 3}));
  ps->Stop();
  // Longer than the 0.2 s lifetime, so the particles of the burst at 1.0 s run out too.
  tw.StepSeconds(0.3);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->gameObject()->activeSelf());
}

TEST_F(ParticleTest, ParticlesFlyFallAndFadeInTheirSpace) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    SCOPED_TRACE(space == ParticleSpace::World ? "world" : "local");
    std::string name = space == ParticleSpace::World ? "Trail" : "Aura";
    auto* ps = Make(name, [space](ParticleSystem* p) {
      p->emissionRate = 0;
      p->simulationSpace = space;
      p->direction = 0;
      p->spread = 0;
      p->speedMin = p->speedMax = 2;
      p->gravity = {0, -10};
      p->lifetimeMin = p->lifetimeMax = 2;
      p->startColor = Color::White();
      p->endColor = {1, 1, 1, 0};
    });
    ps->transform()->SetPosition({10, 0, 4});
    ps->Emit(1);
    for (int i = 0; i < 30; ++i) tw.StepDelta(1.0f / 60);  // 0.5 s
    ps->transform()->SetPosition({20, 0, 4});
    // A zero-length step lets the view catch up with the moved emitter without ageing the
    // particle.
    tw.StepDelta(0.f);
    GameObject* view = nullptr;
    for (auto& o : tw.world().objects())
      if (o->name == name + " particle" && o->activeSelf()) view = o.get();
    ASSERT_NE(view, nullptr);
    Vec3 p = view->transform()->position();
    float emitterX = space == ParticleSpace::World ? 10.f : 20.f;  // local particles follow the emitter
    EXPECT_NEAR(p.x, emitterX + 1.f, 0.02f);
    EXPECT_NEAR(p.y, -10.f * 0.25f / 2, 0.1f);
    EXPECT_EQ(p.z, 4.f);
    // At 0.5 s of a 2 s life a quarter of the fade from alpha 1 to 0 is done.
    EXPECT_NEAR(view->GetComponent<SpriteRenderer>()->color.a, 0.75f, 0.01f);
  }
}

TEST_F(ParticleTest, LeavesTheGamesRandomSourceAlone) {
  // The reference must have the same seed as the test world. A single draw taken by the emitter
  // from the game's source would shift the sequence and change the next value.
  ScriptedRandom reference(7);
  Make("Dust", [](ParticleSystem* p) {
    p->emissionRate = 100;
    p->shapeRadius = 1;
  });
  tw.StepSeconds(0.5);
  EXPECT_EQ(tw.random().Range(0, 1000000), reference.Range(0, 1000000));
}

}  // namespace
