/*
 * Times one 60 Hz World step for moving bodies, for animators and for both together, and
 * separately times a circle overlap query. Populate builds the scene for each benchmark. RunFrames
 * warms it up and then steps it once per iteration, while the query benchmark steps once and then
 * asks a world that no longer moves. Wanderers steer in FixedUpdate and add their trigger messages
 * to a shared counter, which RunFrames reports per frame.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/world.h"

namespace {

using namespace engine;

// Counts enter and exit messages alike. It outlives each run, so RunFrames clears it before
// timing.
long long g_triggers = 0;

// Wanders inside a 30 x 30 field, turning back at its edges, and counts contacts.
class Wanderer : public Component {
 public:
  Rigidbody2D* body = nullptr;
  Vec2 dir;
  void Start() override { body = GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override {
    Vec2 p = transform()->position();
    // Turns only when heading outward: a body still past the edge on the next step would otherwise
    // flip again and stay stuck there.
    if ((p.x > 15 && dir.x > 0) || (p.x < -15 && dir.x < 0)) dir.x = -dir.x;
    if ((p.y > 15 && dir.y > 0) || (p.y < -15 && dir.y < 0)) dir.y = -dir.y;
    body->SetVelocity(dir * 3);
  }
  void OnTriggerEnter2D(Collider2D*) override { ++g_triggers; }
  void OnTriggerExit2D(Collider2D*) override { ++g_triggers; }
};

// Starts and stops running now and then, so the animators change state.
class Pacer : public Component {
 public:
  Animator* anim = nullptr;
  int phase = 0;
  void Start() override { anim = GetComponent<Animator>(); }
  void Update() override {
    // The phase starts at the animator's index, which spreads the switches over frames: index 44
    // toggles Speed on its first update, index 0 on its 45th.
    if (++phase % 45 == 0) anim->SetFloat("Speed", anim->GetFloat("Speed") > 0 ? 0.f : 2.f);
    if (phase % 100 == 0) anim->SetTrigger("Attack");
  }
};

void Populate(World& world, int bodies, int animators) {
  for (int i = 0; i < bodies; ++i) {
    auto* go = world.CreateGameObject("Actor");
    // Rows of 20 from the corner (-15, -15): body 21 starts at (-13.5, -13).
    go->transform()->SetPosition({static_cast<float>(i % 20) * 1.5f - 15, static_cast<float>(i / 20) * 2.f - 15});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* sense = go->AddComponent<CircleCollider2D>();
    sense->SetRadius(0.8f);
    sense->SetIsTrigger(true);
    auto* w = go->AddComponent<Wanderer>();
    // Derived from the index, so every run gets the same headings: body 1 goes along (-1, -5),
    // scaled to unit length so that FixedUpdate's factor alone sets the speed.
    w->dir = Vec2{static_cast<float>((i * 37) % 11) - 5, static_cast<float>((i * 53) % 13) - 6}.normalized();
  }
  // A few static trigger zones, as gates and chests would be.
  for (int i = 0; i < 12; ++i) {
    auto* zone = world.CreateGameObject("Zone");
    zone->transform()->SetPosition({static_cast<float>(i % 4) * 8 - 12, static_cast<float>(i / 4) * 10 - 10});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
  }
  auto walker = AnimatorControllers::Load("Animations/Dev/DevWalker");
  for (int i = 0; i < animators; ++i) {
    auto* go = world.CreateGameObject("Animated");
    go->AddComponent<SpriteRenderer>();
    go->AddComponent<Animator>()->SetController(walker);
    go->AddComponent<Pacer>()->phase = i;
  }
}

void RunFrames(benchmark::State& state, int bodies, int animators) {
  Log::SetConsoleEnabled(false);
  // Declared before the world, so it is destroyed after the world that points to it.
  FakeClock clock;
  World world;
  world.SetClock(&clock);
  Populate(world, bodies, animators);
  for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
  g_triggers = 0;
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }
  state.counters["trigger_msgs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_triggers) / static_cast<double>(state.iterations()));
  state.SetLabel("time = ns per frame");
}

// The figure asked for: 300 dynamic bodies with sensors and 50 animators, one 60 Hz frame.
void BM_Frame300Bodies50Animators(benchmark::State& state) { RunFrames(state, 300, 50); }
BENCHMARK(BM_Frame300Bodies50Animators)->Unit(benchmark::kNanosecond);

void BM_Frame300Bodies(benchmark::State& state) { RunFrames(state, 300, 0); }
BENCHMARK(BM_Frame300Bodies)->Unit(benchmark::kNanosecond);

// The trigger zones are still made here, but no body meets them.
void BM_Frame50Animators(benchmark::State& state) { RunFrames(state, 0, 50); }
BENCHMARK(BM_Frame50Animators)->Unit(benchmark::kNanosecond);

void BM_OverlapCircle300(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  FakeClock clock;
  World world;
  world.SetClock(&clock);
  Populate(world, 300, 0);
  world.Step(1.0f / 60);
  size_t found = 0;
  for (auto _ : state) found += Physics2D::OverlapCircleAll({0, 0}, 3).size();
  // Uses the sum, so the compiler cannot drop the queries.
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapCircle300)->Unit(benchmark::kNanosecond);

}  // namespace
