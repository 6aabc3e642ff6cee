/*
 * Exercises the physics layer through small scenes: trigger messages, shape queries, collider
 * geometry, polygon splitting, forces and 3D bodies. Actor builds a dynamic circle and Zone a
 * bodiless trigger box, each with a probe that writes the messages it gets to a log shared through
 * a global pointer. Tests step the world and then compare the log, or the counts of bodies,
 * fixtures and touching pairs, with hand-worked values. The order in which objects are created
 * matters, since it decides who is told first and how query results are sorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/physics.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Points at the running fixture's log and is null outside a test, so probes check it before
// writing.
std::vector<std::string>* g_log = nullptr;

// Writes "<own object> enter|exit <other object>".
class TriggerProbe : public Component {
 public:
  std::function<void(Collider2D*)> onEnter;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (g_log) g_log->push_back(gameObject()->name + " enter " + other->gameObject()->name);
    // Runs after the line is logged, so an enter is on record even if the handler destroys or
    // disables one of the two objects.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    if (g_log) g_log->push_back(gameObject()->name + " exit " + other->gameObject()->name);
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Cleared before the fixture's members are destroyed, so a message sent while the world shuts
  // down finds no log to write to.
  void TearDown() override { g_log = nullptr; }

  // The circle is solid, not a trigger, so a contact is reported to the probes only if the other
  // collider is a trigger.
  GameObject* Actor(const std::string& name, Vec2 pos, float radius = 0.25f) {
    auto* go = tw.world().CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    go->AddComponent<TriggerProbe>();
    return go;
  }
  // Has no Rigidbody2D, which makes its collider static: it takes part in contacts with dynamic
  // bodies but not with other static or kinematic ones.
  GameObject* Zone(const std::string& name, Vec2 pos, Vec2 size = {1, 1}) {
    auto* go = tw.world().CreateGameObject(name);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    go->AddComponent<TriggerProbe>();
    return go;
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
  PhysicsSystem& physics() { return tw.world().GetSystem<PhysicsSystem>(); }

  std::vector<std::string> log;
  TestWorld tw;
};

TEST_F(Physics2DTest, DynamicBodyCrossingStaticTriggerEntersAndExitsOnBothSides) {
  auto* actor = Actor("Hero", {-3, 0});
  Zone("Gate", {0, 0});
  actor->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  tw.StepSeconds(0.4);
  EXPECT_TRUE(log.empty()) << "still 1.75 m away";
  tw.StepSeconds(0.3);  // x = 0.5: overlapping
  // The collider switched on first is told first.
  EXPECT_EQ(log, (std::vector<std::string>{"Hero enter Gate", "Gate enter Hero"}));
  // The two overlap while the hero's x is within 0.75 of the gate, half the gate's width plus the
  // hero's radius, so at x = 3 the contact has ended.
  tw.StepSeconds(0.5);  // x = 3: gone through
  EXPECT_EQ(Count("Hero exit Gate"), 1);
  EXPECT_EQ(Count("Gate exit Hero"), 1);
  EXPECT_EQ(log.size(), 4u);
  // The body drove its object; the object keeps its own z.
  EXPECT_NEAR(actor->transform()->position().x, 3.f, 0.1f);
}

TEST_F(Physics2DTest, KinematicAndStaticDoNotReportButTwoDynamicsDo) {
  auto* k = Actor("Kin", {0, 0});
  k->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  Zone("Gate", {0, 0});
  Actor("A", {5, 0});
  // Making one of the pair a trigger is enough for both to be told. The centres are 0.1 apart with
  // radii of 0.25, so they overlap from the start.
  Actor("B", {5, 0.1f})->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
  tw.Step(3);
  EXPECT_EQ(Count("Kin enter Gate"), 0);
  EXPECT_EQ(Count("A enter B"), 1);
  EXPECT_EQ(Count("B enter A"), 1);
}

// Each way a contact can end mid-overlap, and who is still there to hear it.
struct EndCase {
  const char* name;
  std::function<void(GameObject* hero, GameObject* gate)> end;
  int heroHears;  // "Hero exit Gate"
  int gateHears;  // "Gate exit Hero"
};

// Runs one shared test body for each EndCase, on top of the physics fixture and its log.
class ContactEnd : public Physics2DTest, public ::testing::WithParamInterface<EndCase> {};

// Lets the contact begin, ends it in the way the case describes, then checks which sides heard the
// exit. An object that was deactivated or destroyed hears nothing, but its partner is still owed
// the message.
TEST_P(ContactEnd, DeliversTheOwedExitsOnce) {
  auto* hero = Actor("Hero", {0, 0});
  auto* gate = Zone("Gate", {0, 0});
  tw.Step(2);
  ASSERT_EQ(Count("Hero enter Gate"), 1);
  // Drops the enter lines so that the size check below counts only what follows the end of the
  // contact.
  log.clear();
  GetParam().end(hero, gate);
  // More steps than the exit needs, so that a repeated exit or a second enter would show up in the
  // log size.
  tw.Step(3);
  EXPECT_EQ(Count("Hero exit Gate"), GetParam().heroHears);
  EXPECT_EQ(Count("Gate exit Hero"), GetParam().gateHears);
  EXPECT_EQ(log.size(), static_cast<size_t>(GetParam().heroHears + GetParam().gateHears)) << ::testing::PrintToString(log);
  EXPECT_EQ(physics().touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEnd,
    ::testing::Values(
        EndCase{"HeroColliderOff", [](GameObject* h, GameObject*) { h->GetComponent<Collider2D>()->SetEnabled(false); }, 1, 1},
        EndCase{"GateColliderOff", [](GameObject*, GameObject* g) { g->GetComponent<Collider2D>()->SetEnabled(false); }, 1, 1},
        EndCase{"HeroDeactivated", [](GameObject* h, GameObject*) { h->SetActive(false); }, 0, 1},
        EndCase{"HeroDestroyed", [](GameObject* h, GameObject*) { Destroy(h); }, 0, 1},
        EndCase{"GateDestroyed", [](GameObject*, GameObject* g) { Destroy(g); }, 1, 0},
        // Without its body the collider is static: static against static never touches.
        EndCase{"HeroBodyOff", [](GameObject* h, GameObject*) { h->GetComponent<Rigidbody2D>()->SetEnabled(false); }, 1, 1},
        EndCase{"HeroTeleportedAway", [](GameObject* h, GameObject*) { h->transform()->SetPosition({10, 0}); }, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, ReenabledColliderEntersAgainAndDestroyFreesBox2DObjects) {
  auto* hero = Actor("Hero", {0, 0});
  auto* gate = Zone("Gate", {0, 0});
  tw.Step(2);
  auto* col = hero->GetComponent<Collider2D>();
  col->SetEnabled(false);
  // This step delivers the exit before the collider comes back. The second enter then belongs to a
  // new contact, hence two enters and one exit.
  tw.Step();
  col->SetEnabled(true);
  tw.Step(2);
  EXPECT_EQ(Count("Hero enter Gate"), 2);
  EXPECT_EQ(Count("Hero exit Gate"), 1);
  EXPECT_EQ(physics().bodyCount(), 2);  // the hero's body and the gate's own static one
  Destroy(hero);
  Destroy(gate);
  tw.Step();
  EXPECT_EQ(physics().bodyCount(), 0);
  EXPECT_EQ(physics().fixtureCount(), 0);
}

// What a gate's handler does to what it touches, with three heroes arriving at once.
enum class Reaction { DestroyOther, DeactivateOther, DeactivateSelf, DropOthersBody };
// gateEnters and gateExits are summed over the three heroes; lines is the whole log, including
// what the heroes themselves heard.
struct ReactionCase {
  const char* name;
  Reaction mode;
  int gateEnters, gateExits, lines;
};

class HandlerReaction : public Physics2DTest, public ::testing::WithParamInterface<ReactionCase> {};

// Changes the world from inside an enter handler while messages for other pairs are still waiting.
// Whatever the handler does, an object must not get an exit without its enter, and no pair may
// stay recorded as touching.
TEST_P(HandlerReaction, LeavesBalancedMessagesAndNoDanglingContacts) {
  // Created before the heroes so that its side of each contact is told first, and its handler acts
  // before the hero would hear anything. The heroes also press on each other, but as solid
  // colliders they cause no trigger messages.
  auto* gate = Zone("Gate", {0, 0}, {2, 2});
  Actor("A", {0, 0});
  Actor("B", {0.1f, 0});
  Actor("C", {0, 0.1f});
  Reaction mode = GetParam().mode;
  gate->GetComponent<TriggerProbe>()->onEnter = [mode, gate](Collider2D* other) {
    switch (mode) {
      case Reaction::DestroyOther: Destroy(other->gameObject()); break;
      case Reaction::DeactivateOther: other->gameObject()->SetActive(false); break;
      case Reaction::DeactivateSelf: gate->SetActive(false); break;
      case Reaction::DropOthersBody:
        // The hero's collider stays enabled and becomes static, so the contact with the static
        // gate has to end although both objects remain active.
        other->attachedRigidbody()->SetEnabled(false);
        // Handlers run outside the step: bodies and fixtures may come and go here.
        World::Current().CreateGameObject("Spawned")->AddComponent<CircleCollider2D>();
        (void)Physics2D::OverlapCircleAll({0, 0}, 1);
        break;
    }
  };
  tw.Step(4);
  for (const char* h : {"A", "B", "C"}) {
    SCOPED_TRACE(h);
    std::string n = h;
    // Nobody hears an enter twice, or an exit without its enter.
    EXPECT_LE(Count(n + " enter Gate"), 1);
    EXPECT_LE(Count(n + " exit Gate"), Count(n + " enter Gate"));
    EXPECT_LE(Count("Gate enter " + n), 1);
    EXPECT_LE(Count("Gate exit " + n), Count("Gate enter " + n));
  }
  EXPECT_EQ(Count("Gate enter A") + Count("Gate enter B") + Count("Gate enter C"), GetParam().gateEnters);
  EXPECT_EQ(Count("Gate exit A") + Count("Gate exit B") + Count("Gate exit C"), GetParam().gateExits);
  // The exact total also catches stray lines from heroes. DropOthersBody gives 3 heroes x 2 sides
  // x an enter and an exit = 12. The spawned circles have no probe and add nothing.
  EXPECT_EQ(log.size(), static_cast<size_t>(GetParam().lines)) << ::testing::PrintToString(log);
  EXPECT_EQ(physics().touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HandlerReaction,
    ::testing::Values(
        // Marked heroes hear nothing more; they go at the end of the frame.
        ReactionCase{"DestroyOther", Reaction::DestroyOther, 3, 3, 6},
        // Each hero vanishes before it hears of the gate.
        ReactionCase{"DeactivateOther", Reaction::DeactivateOther, 3, 3, 6},
        // The first enter ends it all.
        ReactionCase{"DeactivateSelf", Reaction::DeactivateSelf, 1, 0, 1},
        // Bodiless heroes are static and leave the static gate: both sides hear both.
        ReactionCase{"DropOthersBody", Reaction::DropOthersBody, 3, 3, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests real shapes and not centres or bounding boxes: the shapes lie just inside or just outside
// the circle, so a coarser check would give a different list.
TEST_F(Physics2DTest, OverlapCircleFindsShapesReachingIntoTheCircleInCreationOrder) {
  auto make = [this](const std::string& name, Vec2 pos) {
    auto* go = tw.world().CreateGameObject(name);
    go->transform()->SetPosition(pos);
    return go;
  };
  // Circle query at the origin, radius 2.
  make("BigCircle", {3.5f, 0})->AddComponent<CircleCollider2D>()->SetRadius(2);  // centre outside, edge at 1.5
  make("FarCircle", {4.5f, 0})->AddComponent<CircleCollider2D>()->SetRadius(2);  // edge at 2.5
  make("Wall", {0, 2.9f})->AddComponent<BoxCollider2D>()->SetSize({10, 2});      // bottom edge at 1.9
  make("Corner", {1.9f, 1.9f})->AddComponent<BoxCollider2D>()->SetSize({1, 1});  // corner (1.4,1.4) ~1.98 away
  make("FarCorner", {2.2f, 2.2f})->AddComponent<BoxCollider2D>()->SetSize({1, 1});  // (1.7,1.7) ~2.4 away
  auto* l = make("LShape", {-3.5f, -3.5f})->AddComponent<PolygonCollider2D>();
  // Concave: its bounding box covers the origin's circle but the arm that could reach it is cut out.
  l->SetPoints({{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 6}, {0, 6}});
  // Trigger colliders are found by queries just as solid ones are.
  auto* trigger = make("Sensor", {0, -1.5f})->AddComponent<CircleCollider2D>();
  trigger->SetIsTrigger(true);
  // This one and the hidden one below sit right at the centre, so only their being switched off
  // can keep them out of the result.
  auto* off = make("Disabled", {0, 0})->AddComponent<CircleCollider2D>();
  off->SetEnabled(false);
  make("Hidden", {0, 0})->AddComponent<CircleCollider2D>()->gameObject()->SetActive(false);

  std::vector<std::string> names;
  for (auto* c : Physics2D::OverlapCircleAll({0, 0}, 2)) names.push_back(c->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"BigCircle", "Wall", "Corner", "Sensor"}));

  // Moving an object between steps moves what queries see.
  GameObject::Find("FarCircle")->transform()->SetPosition({3, 0});
  names.clear();
  for (auto* c : Physics2D::OverlapCircleAll({0, 0}, 2)) names.push_back(c->gameObject()->name);
  // FarCircle's edge is now at x = 1, inside the circle. It appears second because results keep
  // creation order, whatever moved last, and no step was needed for the query to see the move.
  EXPECT_EQ(names, (std::vector<std::string>{"BigCircle", "FarCircle", "Wall", "Corner", "Sensor"}));
  // In the L's own coordinates this is (0.5, 0.5), in the corner where both arms meet. The next
  // point is (2, 2), within the bounding box but outside the shape.
  EXPECT_EQ(Physics2D::OverlapPoint({-3, -3})->gameObject()->name, "LShape");
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, -1.5f}), nullptr);  // inside the cut-out
}

TEST_F(Physics2DTest, ColliderGeometryFollowsScaleOffsetAndRotation) {
  auto* go = tw.world().CreateGameObject("Box");
  go->transform()->SetPosition({10, 0});
  // The negative y scale mirrors the box, which must still give a valid shape with min below max.
  go->transform()->SetLocalScale({2, -1, 1});
  go->transform()->SetLocalRotation(90);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({2, 1});
  box->SetOffset({1, 0});
  // Local box x in [0,2], y in [-0.5,0.5]; scaled: x [0,4], y [-0.5,0.5]; turned 90: x [-0.5,0.5], y [0,4].
  Bounds b = box->bounds();
  EXPECT_NEAR(b.min.x, 9.5f, 1e-4f);
  EXPECT_NEAR(b.max.x, 10.5f, 1e-4f);
  EXPECT_NEAR(b.min.y, 0.f, 1e-4f);
  EXPECT_NEAR(b.max.y, 4.f, 1e-4f);
  EXPECT_TRUE(box->OverlapPoint({10, 3.9f}));
  EXPECT_FALSE(box->OverlapPoint({10, -0.1f}));
  // A point outside maps to the nearest spot on the box: straight down from y = 6 to the top edge
  // at y = 4.
  Vec2 c = box->ClosestPoint({10, 6});
  EXPECT_NEAR(c.x, 10.f, 1e-4f);
  EXPECT_NEAR(c.y, 4.f, 1e-4f);
  tw.Step();
  EXPECT_EQ(Physics2D::OverlapPoint({10, 3.9f}), box);
}

// Splits polygons into convex pieces and checks that the pieces' areas add up to the area of the
// whole, which exposes gaps and overlaps. The L, for example, is 6 x 1 plus 1 x 5 = 11.
TEST_F(Physics2DTest, ConvexPiecesCoverConcaveAndLargePolygons) {
  struct Case {
    std::vector<Vec2> poly;
    float area;
  };
  std::vector<Vec2> circle16;
  // Sixteen equal steps make one full turn, so this is a regular 16-sided polygon of radius 1 with
  // area 16 x sin(step) / 2.
  for (int i = 0; i < 16; ++i) circle16.push_back({std::cos(i * 0.3926991f), std::sin(i * 0.3926991f)});
  std::vector<Case> cases = {
      {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
      {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},  // clockwise input
      {{{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 6}, {0, 6}}, 11},
      {circle16, 8 * std::sin(0.3926991f)},
      {{{0, 0}, {1, 0}, {2, 0}}, 0},  // degenerate
  };
  for (auto& c : cases) {
    float total = 0;
    for (auto& piece : ConvexPieces(c.poly)) {
      // Box2D polygons hold at most 8 vertices by default, so even a convex shape with 16 must be
      // cut up.
      EXPECT_LE(piece.size(), 8u);
      float a = 0;
      for (size_t i = 0; i < piece.size(); ++i) {
        Vec2 p = piece[i], q = piece[(i + 1) % piece.size()];
        // The cross products of neighbouring corners add up to twice the signed area, positive for
        // counter-clockwise order. As every piece must be above zero, the degenerate line has to
        // produce no pieces at all.
        a += p.x * q.y - p.y * q.x;
      }
      EXPECT_GT(a, 0) << "pieces are counter-clockwise";
      total += a / 2;
    }
    EXPECT_NEAR(total, c.area, 1e-3f);
  }
}

TEST_F(Physics2DTest, ForcesImpulsesAndTeleports) {
  auto* a = Actor("A", {0, 0});
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->SetMass(2);
  rb->AddForce({100, 0});  // one step of 0.02 s: dv = F/m*dt = 1
  tw.StepDelta(0.02f);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-3f);
  rb->AddForce({0, 4}, ForceMode2D::Impulse);  // dv = 2 at once
  EXPECT_NEAR(rb->velocity().y, 2.f, 1e-3f);
  // Clears the speed left by the force and the impulse; otherwise the body would drift from the
  // new position during the next step.
  rb->SetVelocity({});
  a->transform()->SetPosition({5, 5, 3});  // moving the object moves the body
  tw.StepDelta(0.02f);
  EXPECT_NEAR(rb->position().x, 5.f, 1e-4f);
  EXPECT_EQ(a->transform()->position(), (Vec3{5, 5, 3}));
  // The other direction: moving the body moves the object at once, without a step, and leaves its
  // z of 3 alone. The point query sees the new place straight away as well.
  rb->SetPosition({-1, 2});
  EXPECT_EQ(a->transform()->position(), (Vec3{-1, 2, 3}));
  EXPECT_EQ(Physics2D::OverlapPoint({-1, 2}), a->GetComponent<Collider2D>());
}

// A collider on a child without a body of its own belongs to the parent's body. Only the hand at x
// = 2 reaches the gate, which begins at x = 1.5; the parent's own circle ends at 0.25.
TEST_F(Physics2DTest, ChildColliderRidesOnItsParentsBody) {
  auto* a = Actor("A", {0, 0});
  auto* arm = tw.world().CreateGameObject("Arm", a->transform());
  arm->transform()->SetLocalPosition({2, 0});
  auto* hand = arm->AddComponent<CircleCollider2D>();
  hand->SetRadius(0.2f);
  hand->SetIsTrigger(true);
  Zone("Gate", {2, 0});
  tw.Step(2);
  EXPECT_EQ(hand->attachedRigidbody(), a->GetComponent<Rigidbody2D>());
  // Both the collider's object and the body's object hear of the contact.
  EXPECT_EQ(Count("A enter Gate"), 1);
  // The gate is told of the collider's own object, Arm, and not of the body's object. Arm has no
  // probe, so it logs nothing itself.
  EXPECT_EQ(Count("Gate enter Arm"), 1);
  a->GetComponent<Rigidbody2D>()->SetVelocity({0, 10});
  // The hand rises about 3 units, well past the 0.7 at which it leaves the gate.
  tw.StepSeconds(0.3);
  EXPECT_NEAR(arm->transform()->position().y, a->transform()->position().y, 1e-4f);
  EXPECT_EQ(Count("Gate exit Arm"), 1);
}

TEST_F(Physics2DTest, ThreeDimensionalBodyFallsByItsVelocity) {
  auto* go = tw.world().CreateGameObject("Fireball");
  go->transform()->SetPosition({0, 0, 5});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {3, 0, -15};
  tw.StepSeconds(1.0 / 3);
  Vec3 p = go->transform()->position();
  // The tolerances allow for one fixed step of 0.02 s more or less: 3 x 0.02 = 0.06 here and 15 x
  // 0.02 = 0.3 for z.
  EXPECT_NEAR(p.x, 1.f, 0.07f);
  EXPECT_NEAR(p.z, 0.f, 0.31f);
  rb->useGravity = true;
  rb->velocity = {};
  float y0 = go->transform()->position().y;
  for (int i = 0; i < 50; ++i) tw.StepDelta(0.02f);  // 1 s of fixed steps
  // Stepwise integration differs slightly from the exact -4.905; with 0.02 s steps the error is
  // about 0.1, within the tolerance.
  EXPECT_NEAR(go->transform()->position().y - y0, -9.81f / 2, 0.15f);
  // Much tighter than the fall, as 50 steps of gravity must give exactly one second's worth; one
  // step too many would be off by about 0.2.
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
  rb->SetEnabled(false);
  tw.Step(5);
  // While disabled the body gains no speed from gravity, and it keeps the velocity it had.
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
}

}  // namespace
