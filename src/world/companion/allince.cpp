#include "world/companion/allince.h"

#include <algorithm>

#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

void Allince::Awake() { rigid = GetComponent<engine::Rigidbody2D>(); }

// Least bodies: behaviour, combat, magic and stats are filled in below.
void Allince::FixedUpdate() {}
void Allince::Setup(int newFriendId) { friendId = newFriendId; }
void Allince::InitStat() {}
void Allince::ResetMyStat() {}
void Allince::DoDamage() {}
void Allince::Shoot(ProjectileType) {}
void Allince::MultiShot() {}
int Allince::CalcArrowDamage() { return 0; }
int Allince::CalcEnergyBallDamage() { return 0; }
void Allince::UseMagic() {}
bool Allince::CheckAvailable() { return false; }
void Allince::SetActiveHealthBar(bool) {}
void Allince::CancelSummon() {}
std::optional<ItemData> Allince::GetWeapon() const { return std::nullopt; }
void Allince::OnDamage(int attack, engine::Vec3 hitPoint, engine::Vec3 hitNormal) {
  LivingEntity::OnDamage(attack, hitPoint, hitNormal);
}
void Allince::Die() { LivingEntity::Die(); }
void Allince::UseMana(int newMana) { LivingEntity::UseMana(newMana); }
void Allince::RestoreHealth(int newHealth) { LivingEntity::RestoreHealth(newHealth); }
void Allince::RestoreMana(int newMana) { LivingEntity::RestoreMana(newMana); }
engine::Routine Allince::UpdateTarget() { co_return; }
engine::Routine Allince::HpRegen() { co_return; }
engine::Routine Allince::MpRegen() { co_return; }
engine::Routine Allince::UseMagicRoutine() { co_return; }

float Allince::CalculateHitChance(int playerLevel, int enemyLevel, int hitBonus) const {
  const float x =
      baseHitChance / 100.0f -
      levelDifferenceImpact / 100.0f * static_cast<float>(static_cast<long long>(enemyLevel) - playerLevel - hitBonus);
  if (x < minHitChance / 100.0f) return minHitChance;
  return std::min(x, baseHitChance / 100.0f) * 100.0f;
}

bool Allince::TryHit(float hitChance) const { return engine::Random::Range(0.0f, 100.0f) < hitChance; }
