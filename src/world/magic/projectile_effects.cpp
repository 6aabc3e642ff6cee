/*
 * Moves the travelling magics, lets them strike monsters and removes them again. Each component
 * waits for its initialiser, which stores the values, creates the visual or the shots and, in most
 * cases, schedules the object's end; the engine's update and trigger calls do the rest. The ring
 * and the line are spawners that hand their shots to Bullet, and the shower asks MagicManager for
 * one Fireball after another. Directions are vectors in the plane and angles are degrees about z,
 * converted by two helpers that the template builders use as well.
 */
#include "world/magic/projectile_effects.h"

#include <cmath>
#include <numbers>

#include "engine/effects/particle_system.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/world.h"
#include "world/actors/living_entity.h"
#include "world/actors/player.h"
#include "world/magic/damage_sounds.h"
#include "world/magic/magic_hits.h"
#include "world/magic/magic_manager.h"
#include "world/main_scene.h"

namespace {

constexpr float kNoDirection = 0.00001f;
// Degrees per radian, about 57.3: multiplying turns radians into degrees, dividing turns degrees
// into radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The visual of an effect, made as a child of `parent` in the template's own local placement.
engine::GameObject* MakeVisual(const std::string& path, engine::Transform* parent) {
  // An effect without a visual path is allowed and simply shows nothing.
  if (path.empty()) return nullptr;
  return engine::Instantiate(path, parent);
}

}  // namespace

float LookAngle(engine::Vec3 v) {
  // Both sides are squared, which saves a square root. Without this exit a vector of mere rounding
  // noise would give an arbitrary angle.
  if (v.x * v.x + v.y * v.y < kNoDirection * kNoDirection) return 0;
  return std::atan2(v.y, v.x) * kDegrees;
}

// Turns counter-clockwise for positive angles: (1, 0, 0) turned by 90 becomes (0, 1, 0). The z
// part passes through unchanged.
engine::Vec3 RotateZ(engine::Vec3 v, float degrees) {
  const float r = degrees / kDegrees;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// ---- Bullet ----

void Bullet::InitBullet(engine::Vec3 dir, float newSpeed, int newDamage, DamageType newDamageType) {
  direction = dir;
  speed = newSpeed;
  damage = newDamage;
  damageType = newDamageType;
  // On a shot built by the magic templates this visual becomes the first child, which
  // InitBulletThone relies on when it turns child 0 afterwards.
  MakeVisual(bulletPrefab, transform());
  PlayCastSound(damageType);
  engine::Destroy(gameObject(), kLifetime);
}

void Bullet::Update() {
  // The direction is relative to the shot's own rotation: with direction (1, 0, 0), a shot turned
  // by 90 degrees moves along +y. Whoever turns a shot must allow for this.
  const engine::Vec3 step = direction * (speed * engine::Time::deltaTime());
  if (step.x == 0 && step.y == 0 && step.z == 0) return;
  transform()->Translate(RotateZ(step, transform()->rotation()));
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* other) {
  // The shot is not removed on a hit, so it flies on and can strike further monsters until its
  // lifetime ends.
  if (LivingEntity* monster = MonsterOf(other)) HitMonster(*monster, damage, transform()->position(), damageType);
}

// ---- BulletThone ----

void BulletThone::InitBulletThone(int newNumber, float newSpeed, int newDamage, DamageType newDamageType) {
  directionCount = newNumber;
  speed = newSpeed;
  damage = newDamage;
  damageType = newDamageType;
  const engine::Vec3 origin = transform()->position();
  for (int i = 0; i < directionCount; ++i) {
    // Four shots give 0, 90, 180 and 270 degrees. With a count of 0 the loop body never runs, so
    // there is no division by zero and the ring just removes itself.
    const float angle = 360.0f / static_cast<float>(directionCount) * static_cast<float>(i);
    const engine::Vec3 dir{std::cos(angle / kDegrees), std::sin(angle / kDegrees), 0};
    // Made at a position and not as a child, so the shots outlive the ring, which is destroyed at
    // the end of this method.
    engine::GameObject* shot = engine::Instantiate(bulletPrefab, origin);
    Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
      engine::Log::Error("The shot template {} is missing or has no Bullet", bulletPrefab);
      if (shot) engine::Destroy(shot);
      // The same template would fail for the remaining shots too, so one error is logged instead
      // of one per shot.
      break;
    }
    // Must come before the turn below, because it creates the child being turned. The shot itself
    // stays unturned: its direction already holds the angle, and Bullet::Update would add the
    // shot's rotation a second time.
    bullet->InitBullet(dir, speed, damage, damageType);
    // The shot's visual points along its flight.
    if (shot->transform()->childCount() > 0) shot->transform()->GetChild(0)->SetLocalRotation(angle);
    PlayCastSound(damageType);
  }
  engine::Destroy(gameObject());
}

// ---- BulletWave ----

void BulletWave::InitBulletWave(engine::Vec3 dir, int newobjectCount, float newSpace, float newSpeed, int newDamage,
                                DamageType newDamageType) {
  direction = dir;
  objectCount = newobjectCount;
  spacing = newSpace;
  speed = newSpeed;
  damage = newDamage;
  damageType = newDamageType;
  // A vector this short cannot be normalised sensibly. The aim then stays zero, the wave keeps its
  // rotation and its shots stand still until they expire.
  const engine::Vec3 aim = dir.magnitude() < kNoDirection ? engine::Vec3{} : dir.normalized();
  // The line stands across the aim: the wave looks along it and its shots sit on its up axis.
  if (aim.x != 0 || aim.y != 0) transform()->SetRotation(LookAngle(aim));
  // Launched in a second loop below, with the shot's rotation taken out of the aim because
  // Bullet::Update puts it back. For an aim of (0, 1, 0) the wave is turned by 90, the shot
  // receives (1, 0, 0), and Update turns that into (0, 1, 0) again.
  std::vector<Bullet*> shots;
  for (int i = 0; i < objectCount; ++i) {
    // Centres the line on the wave. With spacing 2, three shots sit at -2, 0 and 2, and four at
    // -3, -1, 1 and 3.
    const float offset = spacing * (static_cast<float>(i) - static_cast<float>(objectCount - 1) / 2.0f);
    engine::GameObject* shot = engine::Instantiate(bulletPrefab, transform());
    Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
      engine::Log::Error("The shot template {} is missing or has no Bullet", bulletPrefab);
      if (shot) engine::Destroy(shot);
      break;
    }
    shot->transform()->SetLocalPosition({0, offset, 0});
    shots.push_back(bullet);
    PlayCastSound(damageType);
  }
  // Each shot flies along the aim at `speed`, whatever the turns of the wave and the shot.
  for (Bullet* bullet : shots)
    bullet->InitBullet(RotateZ(aim, -bullet->transform()->rotation()), speed, damage, damageType);
  // The shots are children of the wave, so it has to last as long as they do; destroying it at
  // once, as the ring does, would take them along.
  engine::Destroy(gameObject(), kLifetime);
}

// ---- Fireball ----

void Fireball::InitFireball(engine::Vec3 targetPos, float range, int damage, DamageType type) {
  targetPosition = targetPos;
  attackRange = range;
  damageAmount = damage;
  damageType = type;
  // Three times the offset per second covers the way in a third of a second at any distance: a
  // target 6 units away gives a speed of 18.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->velocity = (targetPosition - transform()->position()) * 3;
  else engine::Log::Error("Fireball {} has no 3D body: it cannot fall", gameObject()->name);
  projectileObject = MakeVisual(projectileParticle, transform());
  PlayCastSound(damageType);
  engine::Destroy(gameObject(), kLifetime);
}

void Fireball::FixedUpdate() {
  // Keeps a further physics step from dealing the damage twice while the object waits to be
  // removed.
  if (burst_) return;
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    const engine::Vec3 v = body->velocity;
    if (v.x != 0 || v.y != 0) transform()->SetRotation(LookAngle(v));
  }
  const engine::Vec3 at = transform()->position();
  if (engine::Vec3::Distance(at, targetPosition) >= kArrivalDistance) return;
  burst_ = true;
  // The effect and the damage use the exact target, not the spot up to 0.1 short of it. This must
  // precede Destroy, as it saves the trail from going with the fireball.
  ShowImpactVFX(targetPosition, targetPosition - at);
  HitMonstersInCircle(targetPosition.xy(), attackRange, damageAmount, targetPosition, damageType);
  engine::Destroy(gameObject());
}

void Fireball::ShowImpactVFX(engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  if (!impactParticle.empty())
    if (engine::GameObject* impact = engine::Instantiate(impactParticle, hitPoint)) {
      // World up along the normal.
      if (hitNormal.x != 0 || hitNormal.y != 0) impact->transform()->SetRotation(LookAngle(hitNormal) - 90);
      engine::Destroy(impact, kBurstLifetime);
    }
  // Trails fade out on their own instead of vanishing with the fireball.
  const auto systems = GetComponentsInChildren<engine::ParticleSystem>(true);
  // Starts at 1, so the first system found stays with the fireball whatever its name. The others
  // are picked by the text "Trail" in their object's name.
  for (size_t i = 1; i < systems.size(); ++i) {
    engine::GameObject* owner = systems[i]->gameObject();
    if (owner->name.find("Trail") == std::string::npos) continue;
    owner->transform()->SetParent(nullptr);
    // Stopped so that it emits nothing new, while the particles already out get kTrailLifetime
    // seconds to fade.
    systems[i]->Stop();
    engine::Destroy(owner, kTrailLifetime);
  }
  PlayImpactSound(damageType);
}

// ---- MultiFireball ----

void MultiFireball::InitMultiFireball(float newRadius, float newDuration, float newFireInterval, float newRange,
                                      int newDamage, DamageType newDamageType) {
  radius = newRadius;
  totalDuration = newDuration;
  fireballInterval = newFireInterval;
  range = newRange;
  damage = newDamage;
  damageType = newDamageType;
  // Started after the fields are stored, since the routine reads them. centerPosition is not among
  // the parameters and has to be set before this call.
  StartCoroutine(RandomFireball());
  engine::Destroy(gameObject(), totalDuration);
}

engine::Routine MultiFireball::RandomFireball() {
  // elapsedTime adds up intervals, not measured time: a duration of 3 with an interval of 1 drops
  // at 0, 1 and 2. The interval must be above 0 for the sum to grow.
  while (elapsedTime < totalDuration) {
    const engine::Vec3 p = engine::Random::insideUnitSphere();
    if (MagicManager* magic = MagicManager::Instance())
      magic->CreateFireball(fireball, centerPosition + p * radius, range, damage, damageType);
    co_await engine::WaitForSeconds(fireballInterval);
    elapsedTime += fireballInterval;
  }
}

// ---- OrbitalDamage ----

void OrbitalDamage::InitOrbitalDamage(engine::GameObject* center, float newDuration, float newDistance,
                                      float newSpeed, int newDamage, DamageType newDamageType) {
  orbitingObject = center;
  duration = newDuration;
  orbitDistance = newDistance;
  orbitSpeed = newSpeed;
  damage = newDamage;
  damageType = newDamageType;
  // On the circle at once: made at the manager's place, the trigger would
  // otherwise strike what stands there in the first physics step.
  if (engine::IsAlive(orbitingObject.get())) {
    orbitPosition = CalculateOrbitPosition();
    transform()->SetPosition({orbitPosition.x, orbitPosition.y, 0});
  }
  MakeVisual(particle, transform());
  PlayCastSound(damageType);
  engine::Destroy(gameObject(), duration);
}

engine::Vec2 OrbitalDamage::CalculateOrbitPosition() const {
  engine::GameObject* center = orbitingObject.get();
  // Without a centre the last orbit position stands in for it, so the result is still a usable
  // point.
  const engine::Vec2 c = center ? center->transform()->position().xy() : orbitPosition;
  // The angle comes from the game clock, not from the moment of casting, so orbits of equal speed
  // share one phase. At time 0.5 a speed of pi gives a quarter turn, which puts the object
  // straight above its centre.
  const float a = static_cast<float>(engine::Time::time()) * orbitSpeed;
  return {c.x + orbitDistance * std::cos(a), c.y + orbitDistance * std::sin(a)};
}

void OrbitalDamage::Update() {
  // The caster went (a dismissed companion): the orbit goes with it.
  if (!engine::IsAlive(orbitingObject.get())) {
    engine::Destroy(gameObject());
    return;
  }
  orbitPosition = CalculateOrbitPosition();
  transform()->SetPosition({orbitPosition.x, orbitPosition.y, 0});
}

void OrbitalDamage::OnTriggerEnter2D(engine::Collider2D* other) {
  if (LivingEntity* monster = MonsterOf(other)) HitMonster(*monster, damage, transform()->position(), damageType);
}

// ---- MoveToTarget ----

void MoveToTarget::SetTarget() {
  // When there is no scene, hero or target, targetEntity is left as it was and Update asks again
  // on the next frame.
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  if (hero && hero->hasTarget()) targetEntity = hero->targetEntity;
}

void MoveToTarget::Update() {
  LivingEntity* target = targetEntity.get();
  // A new target is sought when the old one is gone, so the chase does not switch just because the
  // hero picks another monster.
  if (!engine::IsAlive(target)) {
    SetTarget();
    return;
  }
  const engine::Vec3 at = transform()->position();
  // MoveTowards stops at the target instead of passing it: with 0.05 left and a step of 0.1 the
  // object lands exactly on it.
  const engine::Vec2 next = engine::Vec2::MoveTowards(at.xy(), target->transform()->position().xy(),
                                                      moveSpeed * engine::Time::deltaTime());
  transform()->SetPosition({next.x, next.y, at.z});
}
