#include "world/magic/magic_hits.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "world/actors/living_entity.h"
#include "world/magic/damage_sounds.h"

namespace {
constexpr const char* kMonsterTag = "Enemy";
}

LivingEntity* MonsterOf(engine::Collider2D* collider) {
  if (!engine::IsAlive(collider) || !collider->gameObject()->CompareTag(kMonsterTag)) return nullptr;
  if (auto* actor = collider->gameObject()->GetComponent<LivingEntity>(); engine::IsAlive(actor)) return actor;
  // A part collider (feet, body) on a child reaches its actor through the body it moves with.
  if (engine::Rigidbody2D* body = collider->attachedRigidbody())
    if (auto* actor = body->gameObject()->GetComponent<LivingEntity>(); engine::IsAlive(actor)) return actor;
  return nullptr;
}

void HitMonster(LivingEntity& monster, int amount, engine::Vec3 reference, DamageType type) {
  const engine::Vec3 at = monster.transform()->position();
  monster.OnDamage(amount, at, reference - at);
  PlayImpactSound(type);
}

std::vector<LivingEntity*> MonstersInCircle(engine::Vec2 center, float radius) {
  std::vector<LivingEntity*> found;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(center, radius))
    if (LivingEntity* m = MonsterOf(c); m && std::find(found.begin(), found.end(), m) == found.end())
      found.push_back(m);
  return found;
}

int HitMonstersInCircle(engine::Vec2 center, float radius, int amount, engine::Vec3 reference, DamageType type) {
  const std::vector<LivingEntity*> monsters = MonstersInCircle(center, radius);
  // A blow may end a monster and its handlers may remove others: each is checked again before its blow.
  std::vector<engine::Ref<LivingEntity>> targets(monsters.begin(), monsters.end());
  int struck = 0;
  for (auto& target : targets)
    if (LivingEntity* m = target.get(); engine::IsAlive(m)) {
      HitMonster(*m, amount, reference, type);
      ++struck;
    }
  return struck;
}
