#pragma once
// Inside the physics: the Box2D side of bodies and colliders, shared by the
// system and the component files. Not for use outside src/engine/physics.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics2d.h"

namespace engine {
namespace detail {

constexpr float kDeg2Rad = 3.14159265358979f / 180.f;
constexpr float kRad2Deg = 180.f / 3.14159265358979f;

inline b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
  }
  return b2_staticBody;
}

struct ColliderRec;

struct BodyRec {
  Rigidbody2D* rb = nullptr;  // null: a lone collider's own static body
  Transform* transform = nullptr;
  b2Body* body = nullptr;
  unsigned long long version = 0;
  b2Vec2 placed{0, 0};  // pose last written to or read from the transform
  float placedAngle = 0;
  std::vector<ColliderRec*> colliders;
};

struct ColliderRec {
  Collider2D* collider = nullptr;
  uint64_t id = 0;
  BodyRec* body = nullptr;
  std::unique_ptr<BodyRec> own;
  std::vector<b2Fixture*> fixtures;
  bool dirty = true;
  unsigned long long version = 0;
  Vec2 relPos;
  float relRot = 0;
  Vec3 scale{1, 1, 1};
};


}  // namespace detail
}  // namespace engine
