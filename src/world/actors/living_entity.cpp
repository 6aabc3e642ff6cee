/*
 * Holds the health, mana and targeting rules that actors build on through virtual overrides. A
 * blow passes the pause and dead checks in OnDamage, is taken off health, and calls the virtual
 * Die once health reaches 0. The dead flag then turns away later blows and healing until OnEnable
 * clears it.
 */
#include "world/actors/living_entity.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/game_manager.h"

namespace {

// The pause gate; without a game manager nothing is in play.
bool GameActive() {
  GameManager* gm = GameManager::instance();
  return gm && gm->isGameActive;
}

}  // namespace

bool LivingEntity::hasTarget() const {
  // The alive test comes first, so dead() is not called on a null or destroyed target.
  LivingEntity* t = targetEntity.get();
  return engine::IsAlive(t) && !t->dead();
}

void LivingEntity::OnEnable() {
  dead_ = false;
  health_ = startHealth;
}

void LivingEntity::OnDamage(int newDamage, engine::Vec3, engine::Vec3) {
  if (!GameActive() || dead_) return;
  // A negative blow would heal past the maximum: it counts as no damage.
  health_ -= std::max(0, newDamage);
  if (health_ < 0) health_ = 0;
  if (health_ == 0) Die();
}

void LivingEntity::Die() {
  OnDeath.Invoke();
  dead_ = true;
  for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>()) c->SetEnabled(false);
}

void LivingEntity::Stop() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void LivingEntity::UseMana(int newMana) {
  // Spending stops at 0: with 5 mana, a cost of 8 leaves 0. There is no dead check here, and
  // Player::Die relies on that to empty the mana after the flag is set.
  mana_ = static_cast<int>(std::max<long long>(0, static_cast<long long>(mana_) - newMana));
}

void LivingEntity::RestoreHealth(int newHealth) {
  if (dead_) return;
  // Added in 64 bits so that a huge heal can't overflow before the cap: 95 + 10 with startHealth
  // 100 gives 100.
  health_ = static_cast<int>(std::min<long long>(static_cast<long long>(health_) + newHealth, startHealth));
}

void LivingEntity::RestoreMana(int newMana) {
  if (dead_) return;
  mana_ = static_cast<int>(std::min<long long>(static_cast<long long>(mana_) + newMana, startMana));
}

void LivingEntity::AttackOrTrackTarget() {
  // The target is used without a test, so callers check hasTarget() first. A distance equal to
  // attackRange still counts as tracking.
  const engine::Vec3 there = targetEntity->transform()->position();
  if (engine::Vec3::Distance(transform()->position(), there) < attackRange) {
    currentState = EntityState::Attack;
  } else {
    currentState = EntityState::Tracking;
    goalPos = {there.x, there.y, 0};
  }
}

engine::GameObject* LivingEntity::FindNearestObjectByTag(const std::string& tag) const {
  const engine::Vec3 from = transform()->position();
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  // Strictly nearer replaces, so the first listed wins a tie.
  for (engine::GameObject* candidate : engine::GameObject::FindGameObjectsWithTag(tag)) {
    float d = engine::Vec3::Distance(from, candidate->transform()->position());
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}
