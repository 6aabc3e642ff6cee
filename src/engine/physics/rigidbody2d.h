#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class PhysicsSystem;
namespace detail {
struct BodyRec;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A Box2D body that drives its object's transform. The world has no gravity
// (top-down view): actors are dynamic bodies that move by velocity. Moving the
// object by hand teleports the body at the next physics step.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D t);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  Vec2 position() const;
  // Teleports body and object at once.
  void SetPosition(Vec2 p);

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);

  // Force is applied over the next physics step; an impulse changes velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_;
  float angularVelocity_ = 0;
  float mass_ = 1;
  float drag_ = 0;
  bool freezeRotation_ = false;
  detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
