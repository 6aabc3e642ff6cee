#pragma once
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/signal.h"
#include "world/actors/damageable.h"

// The common base of every fighting actor (the hero, monsters, the companion):
// the stat block, current health and mana, the dead flag, the death signal,
// the current target and movement goal, and the base behaviour of taking
// damage, dying, stopping, spending mana and healing. Each actor kind adds its
// reactions by overriding the virtual operations and calling the base.
//
// Death order: a subclass's Die calls LivingEntity::Die, which raises OnDeath
// first (handlers see the actor still alive: dead() is false), then sets dead,
// then switches off the colliders of the actor's own object (not its children).
class LivingEntity : public engine::Component, public IDamageable {
 public:
  enum class EntityState { Idle, Tracking, Patrol, Control, Attack, Death };

  LookDirection lookDirection = LookDirection::Left;
  EntityState currentState = EntityState::Idle;
  AttackType attackType = AttackType::Sword;
  float moveSpeed = 0;
  engine::Vec3 moveDirection;
  float attackRange = 1;
  float trackingRange = 5;
  float lastAttackTime = 0;
  float timeBetAttack = 1;
  float attackSpeed = 0;
  float attackDelay = 0.3f;
  float attackAnimationDelay = 0;
  int startHealth = 100;
  int startMana = 10;
  // health and mana are properties: see health() and mana() below.
  int level = 1;
  int meleeAttack = 0;
  int rangeAttack = 0;
  int magicAttack = 0;
  int defence = 0;
  int strength = 0, dexterity = 0, intelligence = 0, constitution = 0, wisdom = 0;
  int accuracy = 0;
  int buffStr = 0, buffDex = 0, buffInt = 0, buffCon = 0, buffWis = 0;
  float buffMoveSpeed = 0, buffAttackSpeed = 0;
  float attackSpeedBonus = 0, moveSpeedBonus = 0;
  int buffHpRegen = 0, buffMpRegen = 0;
  float buffReduceRegenTime = 0;
  int buffMeleeDamage = 0, buffRangeDamage = 0, buffMagicDamage = 0;
  int buffMagicBonus = 0;
  int buffArmor = 0;
  int buffCriticalRate = 0, buffCriticalDamage = 0, buffDamageReduction = 0;
  int damageReduction = 0;
  int fireAttack = 0, iceAttack = 0, lightningAttack = 0;
  int healthBonus = 0, manaBonus = 0;
  int meleeExtraDamage = 0, rangeExtraDamage = 0, magicExtraDamage = 0;
  int criticalRate = 0;
  int criticalDamage = 0;
  int magicBonus = 0;
  int carableWeight = 0;
  bool undeadExtraDamage = false, demonExtraDamage = false;
  bool unbreakable = false;
  float originalHpRegenTime = 0, originalMpRegenTime = 0;
  float hpRegenTime = 0, mpRegenTime = 0;
  float regenTimeReduce = 1;
  int hpRegen = 0, mpRegen = 0;
  // A plain handle: the target may be destroyed at any time (then it reads as none).
  engine::Ref<LivingEntity> targetEntity;
  engine::Vec3 goalPos;
  // dead is a property: see dead() below.
  // Raised by Die before the actor counts as dead; handlers run in the order
  // they were connected, each once.
  engine::Signal<> OnDeath;

  // The current values.
  int health() const { return health_; }
  void health(int value) { health_ = value; }
  int mana() const { return mana_; }
  void mana(int value) { mana_ = value; }
  bool dead() const { return dead_; }
  void dead(bool value) { dead_ = value; }

  // A target that is set, not destroyed (or about to be) and not dead.
  bool hasTarget() const;

  // The activation step: alive again with full health; mana is kept.
  void OnEnable() override;

  // IDamageable: the same body as the virtual operation below.
  void OnDamage(int newDamage, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override;
  virtual void Die();
  virtual void Stop();
  virtual void UseMana(int newMana);
  virtual void RestoreHealth(int newHealth);
  virtual void RestoreMana(int newMana);

  // The nearest active object with the tag (x, y and z distance from this
  // actor); among equal distances the one listed first; null when none.
  engine::GameObject* FindNearestObjectByTag(const std::string& tag) const;
  // With a live target: Attack when it is nearer than attackRange, otherwise
  // Tracking towards it (the target re-evaluation of every actor).
  void AttackOrTrackTarget();

 private:
  int health_ = 0;
  int mana_ = 0;
  bool dead_ = false;
};
