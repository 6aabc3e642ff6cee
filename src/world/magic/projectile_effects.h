#pragma once
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class Collider2D;
class Rigidbody;
}  // namespace engine
class LivingEntity;

// The moving magics. A spawner of MagicManager makes the object from its
// template and calls the initialiser; from then on the component moves it,
// strikes the monsters it touches (magic_hits.h) and removes it.

// Flies in a straight line for 3 s, along its own axes, and strikes every
// monster its trigger touches (again after leaving and touching anew).
class Bullet : public engine::Component {
 public:
  static constexpr double kLifetime = 3;

  std::string bulletPrefab;  // the visual's template
  float speed = 0;
  int damage = 0;
  DamageType damageType = DamageType::Normal;
  engine::Vec3 direction;

  void InitBullet(engine::Vec3 dir, float newSpeed, int newDamage, DamageType newDamageType);
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

// A ring of shots evenly around the caster; removes itself at once.
class BulletThone : public engine::Component {
 public:
  std::string bulletPrefab;  // the template of one shot (it carries a Bullet)
  int directionCount = 0;
  float speed = 0;
  int damage = 0;
  DamageType damageType = DamageType::Normal;

  void InitBulletThone(int newNumber, float newSpeed, int newDamage, DamageType newDamageType);
};

// A line of shots side by side across the aim, each flying along the aim.
class BulletWave : public engine::Component {
 public:
  static constexpr double kLifetime = 3;

  std::string bulletPrefab;  // the template of one shot (it carries a Bullet)
  float spacing = 0;
  float speed = 0;
  int damage = 0;
  int objectCount = 0;
  DamageType damageType = DamageType::Normal;
  engine::Vec3 direction;

  void InitBulletWave(engine::Vec3 dir, int newobjectCount, float newSpace, float newSpeed, int newDamage,
                      DamageType newDamageType);
};

// Falls onto a point in a third of a second and bursts there, striking every
// monster within its range; vanishes after 3 s when it never arrives.
class Fireball : public engine::Component {
 public:
  static constexpr double kLifetime = 3;
  static constexpr double kBurstLifetime = 3.5;
  static constexpr double kTrailLifetime = 2;
  static constexpr float kArrivalDistance = 0.1f;

  std::string impactParticle;      // the burst's template
  std::string projectileParticle;  // the flying visual's template
  engine::Ref<engine::GameObject> projectileObject;  // the flying visual made from it
  engine::Vec3 targetPosition;
  float attackRange = 0;
  int damageAmount = 0;
  DamageType damageType = DamageType::Normal;

  void InitFireball(engine::Vec3 targetPos, float range, int damage, DamageType type);
  void ShowImpactVFX(engine::Vec3 hitPoint, engine::Vec3 hitNormal);
  void FixedUpdate() override;

  bool burst() const { return burst_; }

 private:
  bool burst_ = false;
};

// Drops fireballs at random points around a centre at fixed intervals.
class MultiFireball : public engine::Component {
 public:
  std::string fireball;  // the StringId (template name) of the fireball to drop
  engine::Vec3 centerPosition;
  float radius = 0;
  float fireballInterval = 0;
  float totalDuration = 0;
  float elapsedTime = 0;
  float range = 0;
  int damage = 0;
  DamageType damageType = DamageType::Normal;

  void InitMultiFireball(float newRadius, float newDuration, float newFireInterval, float newRange, int newDamage,
                         DamageType newDamageType);
  engine::Routine RandomFireball();
};

// Circles an object (the caster) and strikes every monster it touches; ends
// with its duration, or at once when the object it circles is gone.
class OrbitalDamage : public engine::Component {
 public:
  std::string particle;  // the visual's template
  engine::Ref<engine::GameObject> orbitingObject;
  float duration = 0;
  float orbitDistance = 0;
  float orbitSpeed = 0;  // radians per second
  int damage = 0;
  DamageType damageType = DamageType::Normal;
  engine::Vec2 orbitPosition;

  void InitOrbitalDamage(engine::GameObject* center, float newDuration, float newDistance, float newSpeed,
                         int newDamage, DamageType newDamageType);
  engine::Vec2 CalculateOrbitPosition() const;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

// Chases the hero's current target.
class MoveToTarget : public engine::Component {
 public:
  engine::Ref<LivingEntity> targetEntity;
  float moveSpeed = 5;

  void SetTarget();
  void Update() override;
};

// The z rotation (degrees) that makes an object look along v; 0 for a vector without a direction.
float LookAngle(engine::Vec3 v);
// v turned about z by `degrees`.
engine::Vec3 RotateZ(engine::Vec3 v, float degrees);
