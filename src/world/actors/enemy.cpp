#include "world/actors/enemy.h"

#include <algorithm>

#include "engine/numbers.h"
#include "engine/physics/rigidbody2d.h"

void Enemy::Awake() { rigid = GetComponent<engine::Rigidbody2D>(); }

// Least bodies: set-up, behaviour and the blow are filled in below.
void Enemy::Update() {}
void Enemy::Setup(int, bool) {}
void Enemy::DoDamage() {}

int Enemy::CalculateDamage(int baseDamage, int armor, int reduction) {
  // Exactly -100 armour would divide by zero: it takes the smallest blow.
  if (armor == -100) return 1;
  const float blow = 100.0f / static_cast<float>(armor + 100) * static_cast<float>(baseDamage) -
                     static_cast<float>(reduction);
  return engine::RoundToInt(std::max(blow, 1.0f));
}

void Enemy::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  LivingEntity::OnDamage(attack, hitPoint, hitNormal);
}
void Enemy::Die() { LivingEntity::Die(); }
void Enemy::Stop() { LivingEntity::Stop(); }

// Least bodies: the kill rewards are filled in below.
void Enemy::DropGold() {}
void Enemy::DropItem() {}
void Enemy::QuestDrop() {}
void Enemy::QuestMonsterKill() {}
void Enemy::MissionMonsterKill() {}

engine::Routine Enemy::UpdateTarget() { co_return; }
engine::Routine Enemy::Knockback(engine::Vec3) { co_return; }

void Enemy::MoveStep() {}
void Enemy::AttackStep() {}
void Enemy::Face(float) {}
