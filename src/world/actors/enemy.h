#pragma once
#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "world/actors/living_entity.h"

namespace engine {
class Animator;
class Rigidbody2D;
class Slider;
}  // namespace engine

// A monster. The spawner creates it from its base template with a look
// template under it, sets monsterId and calls Setup with the map's level. From
// then on it re-evaluates its target every 0.25 s, wanders or chases the
// nearest object tagged "Player", strikes it with a melee blow that always
// lands, shows its bar once hurt, reacts to every hit (also while play is
// paused) and dies with a short knockback. The rewards of a field kill are its
// own operations, which the spawner hangs on OnDeath.
class Enemy : public LivingEntity {
 public:
  static constexpr const char* kBaseTemplate = "Prefabs/Monster/Default/Enemy";
  static constexpr const char* kLookFolder = "Prefabs/Monster/";

  static constexpr float kMoveSpeed = 0.8f;
  static constexpr float kAttackRange = 1;
  static constexpr float kTrackingRange = 3;
  static constexpr float kTimeBetAttack = 1.5f;
  static constexpr float kTargetPeriod = 0.25f;
  static constexpr float kDamageDelay = 0.3f;
  static constexpr float kKnockbackDistance = 0.5f;
  static constexpr float kKnockbackTime = 0.05f;

  engine::Ref<engine::Rigidbody2D> rigid;
  // The part of the look that is flipped to face left or right (set by Setup).
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::Animator> animator;
  int monsterId = 0;
  int exp = 0;
  bool undead = false, demon = false, toughSkinned = false, poison = false;
  MonsterWeekness weekness = MonsterWeekness::None;
  MonsterType type = MonsterType::Normal;
  engine::Ref<engine::Slider> healthBar;
  bool isKnockedBack = false;

  void Awake() override;
  void Update() override;

  // Once, after monsterId is set: stats by level, type and boss flag, the rig
  // by the row's PrefabType, the hidden bar, and the target routine.
  void Setup(int newLevel, bool newBoss);
  // At least 1: the blow less armour and flat reduction, halves to even.
  static int CalculateDamage(int baseDamage, int armor, int reduction);
  // The blow's damage step, run as the delayed call "DoDamage".
  void DoDamage();

  void OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override;
  void Die() override;
  void Stop() override;

  // Kill rewards (field monsters only; the spawner attaches them to OnDeath in
  // this order, with the hero's experience between QuestDrop and QuestMonsterKill).
  // Virtual so that a probe can see the order they run in.
  virtual void DropGold();
  virtual void DropItem();
  virtual void QuestDrop();
  virtual void QuestMonsterKill();
  virtual void MissionMonsterKill();

  // The timed routines.
  engine::Routine UpdateTarget();
  engine::Routine Knockback(engine::Vec3 direction);

 private:
  void MoveStep();
  void AttackStep();
  void Face(float dx);
  void LiftBarOverBody();
};
