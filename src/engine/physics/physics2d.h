#pragma once
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/world.h"

namespace engine {

// The physics of one world: a Box2D world stepped after every FixedUpdate
// round, and the three-dimensional bodies moved in the same step.
//
// Trigger contacts are only counted inside the Box2D step; enter and exit
// messages go out after it, to the components of both objects (and of the
// attached bodies' objects). Bodies and fixtures are created in the sync
// before each step (or before a query) and destroyed from component hooks,
// never while Box2D is stepping.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  int order() const override { return -100; }
  void FixedStep(float dt) override;

  // Every enabled collider whose shape overlaps the circle, by creation order.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = ~0);
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = ~0);

  Vec3 gravity3D{0, -9.81f, 0};

  // Live counts, for tests and the benchmark.
  int bodyCount() const;
  int fixtureCount() const;
  int touchingPairCount() const;

  // Called by the components.
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void ColliderChanged(Collider2D* c);
  void Add3D(Rigidbody* rb);
  void Remove3D(Rigidbody* rb);

  struct Impl;

 private:
  friend class Rigidbody2D;
  // A dynamic body's mass as its component says, spread as its fixtures are.
  static void ApplyMass(detail::BodyRec* b);
  std::unique_ptr<Impl> impl_;
};

struct Physics2D {
  static constexpr int AllLayers = ~0;
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = AllLayers) {
    return World::Current().GetSystem<PhysicsSystem>().OverlapCircleAll(center, radius, layerMask);
  }
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = AllLayers) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
  }
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers) {
    auto all = World::Current().GetSystem<PhysicsSystem>().OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
  }
};

struct Physics {
  static Vec3 gravity() { return World::Current().GetSystem<PhysicsSystem>().gravity3D; }
  static void SetGravity(Vec3 g) { World::Current().GetSystem<PhysicsSystem>().gravity3D = g; }
};

}  // namespace engine
