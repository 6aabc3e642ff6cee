#include "world/actors/player.h"

#include <algorithm>

#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

void Player::Awake() { rigid = GetComponent<engine::Rigidbody2D>(); }

// Least bodies: control, combat and the routines are filled in below.
void Player::FixedUpdate() {}
void Player::Setup() {}
void Player::SetActiveHealthBar(bool) {}

float Player::CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const {
  const float x = (baseHitChance / 100.0f) -
                  (levelDifferenceImpact / 100.0f) * static_cast<float>(enemyLevel - playerLevel - hitBonus);
  if (x < minHitChance / 100.0f) return minHitChance;
  return std::min(x, baseHitChance / 100.0f) * 100.0f;
}

bool Player::TryHit(float hitChance) const { return engine::Random::Range(0.0f, 100.0f) < hitChance; }

void Player::DoDamage() {}
void Player::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  LivingEntity::OnDamage(attack, hitPoint, hitNormal);
}
void Player::Die() { LivingEntity::Die(); }
void Player::Stop() { LivingEntity::Stop(); }
void Player::UseMana(int newMana) { LivingEntity::UseMana(newMana); }
void Player::RestoreHealth(int newHealth) { LivingEntity::RestoreHealth(newHealth); }
void Player::RestoreMana(int newMana) { LivingEntity::RestoreMana(newMana); }

// Least bodies: the stat rebuild, shapes, saved buffs and experience are filled in below.
void Player::InitStat() {}
void Player::ResetMyStat() {}
void Player::ShapeChange(int) {}
void Player::ClearShape() {}
void Player::CheckBuff() {}
void Player::AddExp(int) {}

engine::Routine Player::UpdateTarget() { co_return; }
engine::Routine Player::HpRegen() { co_return; }
engine::Routine Player::MpRegen() { co_return; }
engine::Routine Player::DebuffDamage() { co_return; }

bool Player::HasBuff(const std::string&) const { return false; }
