#pragma once
#include <string>
#include <vector>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

class LivingEntity;

// The magics that strike one target, an area, or sweep waves across the
// field, and the pulling effect. Area tests are circle queries on x and y.

// Strikes one target once (or nobody) and shows its visual there; 3 s.
class SingleDamage : public engine::Component {
 public:
  static constexpr double kLifetime = 3;
  std::string particle;

  void InitSingleDamage(LivingEntity* targetEntity, engine::Vec3 targetPosition, int damage, DamageType damageType);
};

// One burst in a circle; 3 s.
class DamageCircle : public engine::Component {
 public:
  static constexpr double kLifetime = 3;
  engine::Vec3 centerPosition;
  int damageAmount = 0;
  float attackRange = 0;
  DamageType damageType = DamageType::Normal;
  std::string particle;

  void InitDamegeInCircle(engine::Vec3 newCenterPosition, float newAttackRange, int newDamage,
                          DamageType newDamageType);
};

// Strikes its circle at 0, i, 2i ... while below the duration.
class DotDamageCircle : public engine::Component {
 public:
  std::string particle;
  engine::Vec3 centerPosition;
  float dotInterval = 0;
  int dotAmount = 0;
  float totalDotDuration = 0;
  float attackRange = 0;
  DamageType damageType = DamageType::Normal;
  float elapsedTime = 0;

  void InitDotDamegeCircle(engine::Vec3 newCenterPosition, float newDotInterval, int newDotAmount,
                           float newTotalDotDuration, float newAttackRange, DamageType newDamageType);
  engine::Routine ApplyDotDamage();
};

// Small bursts at random spots near the centre at fixed intervals.
class MultiDamageCircle : public engine::Component {
 public:
  engine::Vec3 centerPosition;
  float radius = 0;
  int damageAmount = 0;
  float attackRange = 0;
  float damageInterval = 0;
  float totalDuration = 0;
  float elapsedTime = 0;
  DamageType damageType = DamageType::Normal;
  std::string particle;

  void InitMultiDamegeInCircle(engine::Vec3 newCenterPosition, float newRadius, float newDamageInterval,
                               int newDamage, float newAttackRange, float newTotalDuration,
                               DamageType newDamageType);
  engine::Routine RandomDamageCircle();
};

// A vertical line of waves that travel right and strike what they pass over.
class WaveDotDamageCircle : public engine::Component {
 public:
  std::string prefab;  // one wave's visual; it must not carry a WaveObject
  int objectCount = 0;
  float spacing = 0;
  float speed = 0;

  void InitWaveDotDamageCircle(float newDuration, int newCount, float newSpacing, float newSpeed, float newRadius,
                               float newDotInterval, int newDamage, DamageType newDamageType);
};

// One wave: moves along its own x axis and checks its circle every damageInterval.
class WaveObject : public engine::Component {
 public:
  float speed = 3;
  int damageAmount = 10;
  DamageType damageType = DamageType::Normal;
  float detectionRange = 1;
  float damageInterval = 1;

  void Update() override;
  void CheckForEnemies();

 private:
  float lastDamageTime = 0;
};

// Pulls the monsters around it towards its centre every frame, without damage.
class BlackHole : public engine::Component {
 public:
  float pullRadius = 5;
  float pullForce = 500000;

  void Start() override;
  void Update() override;

 private:
  // Monsters already named in the log (once each, not once a frame).
  std::vector<engine::Ref<engine::GameObject>> logged_;
};

// The cast sound of a wave magic: Lightning, Ice and Fire only.
void PlayWaveCastSound(DamageType type);
