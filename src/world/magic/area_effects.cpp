/*
 * Carries out magic that hits one target, bursts in circles, sends out waves or pulls monsters in.
 * The Init methods start the hits and schedule the object's removal, so a visual's path has to be
 * set before they are called. Area damage goes through HitMonstersInCircle. Repeated hits come
 * from coroutines that wait between strikes, or from WaveObject::Update watching the clock.
 * BlackHole has no Init and works from its public fields each frame.
 */
#include "world/magic/area_effects.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/world.h"
#include "ui/audio_manager.h"
#include "world/actors/living_entity.h"
#include "world/actors/player.h"
#include "world/magic/damage_sounds.h"
#include "world/magic/magic_hits.h"
#include "world/magic/projectile_effects.h"
#include "world/main_scene.h"

namespace {

// A visual made as a child of `parent` at a world point, in the template's own rotation.
void VisualAt(const std::string& path, engine::Transform* parent, engine::Vec3 at) {
  // An effect without a visual is allowed; its damage does not depend on one.
  if (path.empty()) return;
  engine::Instantiate(path, at, parent);
}

}  // namespace

// ---- SingleDamage ----

void SingleDamage::InitSingleDamage(LivingEntity* targetEntity, engine::Vec3 targetPosition, int damage,
                                    DamageType damageType) {
  // The given position counts only when the target is gone. Then nobody is hurt, but the visual
  // and the sound still play there.
  engine::Vec3 place = targetPosition;
  if (engine::IsAlive(targetEntity)) {
    place = targetEntity->transform()->position();
    MainScene* scene = MainScene::instance();
    Player* hero = scene ? scene->player.get() : nullptr;
    // The blow comes from the hero's side, whoever cast it.
    const engine::Vec3 from = hero ? hero->transform()->position() : place;
    // Without a hero, from equals place and the direction passed is the zero vector.
    targetEntity->OnDamage(damage, place, from - place);
  }
  VisualAt(particle, transform(), place);
  PlayImpactSound(damageType);
  engine::Destroy(gameObject(), kLifetime);
}

// ---- DamageCircle ----

void DamageCircle::InitDamegeInCircle(engine::Vec3 newCenterPosition, float newAttackRange, int newDamage,
                                      DamageType newDamageType) {
  centerPosition = newCenterPosition;
  attackRange = newAttackRange;
  damageAmount = newDamage;
  damageType = newDamageType;
  VisualAt(particle, transform(), centerPosition);
  // The damage falls once, right here; kLifetime merely leaves time for the visual.
  HitMonstersInCircle(centerPosition.xy(), attackRange, damageAmount, centerPosition, damageType);
  engine::Destroy(gameObject(), kLifetime);
}

// ---- DotDamageCircle ----

void DotDamageCircle::InitDotDamegeCircle(engine::Vec3 newCenterPosition, float newDotInterval, int newDotAmount,
                                          float newTotalDotDuration, float newAttackRange,
                                          DamageType newDamageType) {
  centerPosition = newCenterPosition;
  dotInterval = newDotInterval;
  dotAmount = newDotAmount;
  totalDotDuration = newTotalDotDuration;
  attackRange = newAttackRange;
  damageType = newDamageType;
  elapsedTime = 0;
  VisualAt(particle, transform(), centerPosition);
  // Started after the fields are set, because the routine reads them rather than taking
  // parameters.
  StartCoroutine(ApplyDotDamage());
  engine::Destroy(gameObject(), totalDotDuration);
}

engine::Routine DotDamageCircle::ApplyDotDamage() {
  // With a duration of 3 and an interval of 1 it strikes at 0, 1 and 2; at 3 the test fails. The
  // interval must be above zero, or elapsedTime stays put and the loop cannot end by itself.
  while (elapsedTime < totalDotDuration) {
    // The query is centred on the object's present position, not on centerPosition, so the struck
    // area follows the object if it moves.
    HitMonstersInCircle(transform()->position().xy(), attackRange, dotAmount, centerPosition, damageType);
    co_await engine::WaitForSeconds(dotInterval);
    elapsedTime += dotInterval;
  }
}

// ---- MultiDamageCircle ----

void MultiDamageCircle::InitMultiDamegeInCircle(engine::Vec3 newCenterPosition, float newRadius,
                                                float newDamageInterval, int newDamage, float newAttackRange,
                                                float newTotalDuration, DamageType newDamageType) {
  centerPosition = newCenterPosition;
  radius = newRadius;
  damageInterval = newDamageInterval;
  damageAmount = newDamage;
  attackRange = newAttackRange;
  totalDuration = newTotalDuration;
  damageType = newDamageType;
  // The first burst belongs to time 0, and the routine needs the radius, damage and timing stored
  // above.
  StartCoroutine(RandomDamageCircle());
  engine::Destroy(gameObject(), totalDuration);
}

engine::Routine MultiDamageCircle::RandomDamageCircle() {
  while (elapsedTime < totalDuration) {
    // x and y of a point in the ball: spots gather towards the centre.
    const engine::Vec3 p = engine::Random::insideUnitSphere();
    // With the centre at (10, 5), a radius of 4 and p at (0.5, -0.25), the spot is (12, 4). A
    // burst can reach radius + attackRange from the centre, since radius limits the spots and not
    // their circles.
    const engine::Vec3 spot{centerPosition.x + p.x * radius, centerPosition.y + p.y * radius, 0};
    VisualAt(particle, transform(), spot);
    HitMonstersInCircle(spot.xy(), attackRange, damageAmount, centerPosition, damageType);
    co_await engine::WaitForSeconds(damageInterval);
    elapsedTime += damageInterval;
  }
}

// ---- WaveDotDamageCircle ----

void PlayWaveCastSound(DamageType type) {
  switch (type) {
    case DamageType::Lightning: AudioManager::Play(SFX::LightningCast); break;
    case DamageType::Ice: AudioManager::Play(SFX::IceCast); break;
    case DamageType::Fire: AudioManager::Play(SFX::FireCast); break;
    default: break;  // no cast sound, Normal included
  }
}

void WaveDotDamageCircle::InitWaveDotDamageCircle(float newDuration, int newCount, float newSpacing, float newSpeed,
                                                  float newRadius, float newDotInterval, int newDamage,
                                                  DamageType newDamageType) {
  objectCount = newCount;
  spacing = newSpacing;
  speed = newSpeed;
  // The spawner has nothing left to do once its waves are gone.
  engine::Destroy(gameObject(), std::max(0.0f, newDuration));
  // The removal is already scheduled, so a cast with no waves still cleans itself up.
  if (objectCount <= 0) return;
  const engine::Vec3 origin = transform()->position();
  for (int i = 0; i < objectCount; ++i) {
    // Centres the column on the origin: 3 waves at spacing 2 get -2, 0 and 2, and 4 waves get -3,
    // -1, 1 and 3. Halving as a float keeps even counts centred.
    const float offset = spacing * (static_cast<float>(i) - static_cast<float>(objectCount - 1) / 2.0f);
    // Made without a parent, so the waves are independent of this object and need their own
    // removal below.
    engine::GameObject* wave = engine::Instantiate(prefab, origin + engine::Vec3{0, offset, 0});
    if (!wave) {
      engine::Log::Error("The wave template {} is missing", prefab);
      // The remaining waves use the same template and would fail alike, so one error is enough.
      break;
    }
    // Added here because the damage and speed come from the cast. A second WaveObject on the
    // template would move the wave twice per frame.
    auto* mover = wave->AddComponent<WaveObject>();
    mover->speed = speed;
    mover->damageAmount = newDamage;
    mover->detectionRange = newRadius;
    mover->damageInterval = newDotInterval;
    mover->damageType = newDamageType;
    // Played once per wave made, so a cast of three waves requests the sound three times.
    PlayWaveCastSound(newDamageType);
    engine::Destroy(wave, newDuration);
  }
}

void WaveObject::Update() {
  const engine::Vec3 step{speed * engine::Time::deltaTime(), 0, 0};
  // The step is built along x and then turned by the wave's rotation, so a rotated wave travels
  // the way it faces. At speed 3 a frame of 0.02 s moves it 0.06.
  transform()->Translate(RotateZ(step, transform()->rotation()));
  const float now = static_cast<float>(engine::Time::time());
  // lastDamageTime starts at 0 on the game clock, so a wave made at 12.4 with an interval of 1
  // strikes on its first update. The next strike comes on the first frame at least one interval
  // later.
  if (now - lastDamageTime >= damageInterval) {
    CheckForEnemies();
    lastDamageTime = now;
  }
}

void WaveObject::CheckForEnemies() {
  const engine::Vec3 at = transform()->position();
  // Keeps no list of those already struck, so a monster that stays inside the circle is hit again
  // at the next check.
  HitMonstersInCircle(at.xy(), detectionRange, damageAmount, at, damageType);
}

// ---- BlackHole ----

void BlackHole::Start() { engine::Log::Info("힘 : " + engine::FloatText(pullForce)); }

void BlackHole::Update() {
  // Drops references to monsters that no longer exist, so the list does not grow for as long as
  // the effect lasts.
  std::erase_if(logged_, [](const engine::Ref<engine::GameObject>& r) { return !r; });
  const engine::Vec3 at = transform()->position();
  std::vector<engine::Rigidbody2D*> pulled;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at.xy(), pullRadius)) {
    if (!MonsterOf(c)) continue;
    engine::Rigidbody2D* body = c->attachedRigidbody();
    // The query returns colliders, and several can share one body. Without this check such a
    // monster would be pulled once per collider in the same frame.
    if (!body || std::find(pulled.begin(), pulled.end(), body) != pulled.end()) continue;
    pulled.push_back(body);
    // Normalized, so the pull is equally strong at the rim and near the centre.
    const engine::Vec2 toward = (at.xy() - c->transform()->position().xy()).normalized();
    engine::GameObject* monster = c->gameObject();
    if (std::none_of(logged_.begin(), logged_.end(), [monster](const auto& r) { return r.get() == monster; })) {
      logged_.push_back(monster);
      engine::Log::Info("당길 오브젝트 이름 : " + monster->name);
    }
    // Scaled by the frame time: the default 500000 over 0.02 s applies 10000 in that frame.
    body->AddForce(toward * (pullForce * engine::Time::deltaTime()));
  }
}
