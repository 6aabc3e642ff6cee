#pragma once
#include <vector>

#include "data/enums.h"
#include "engine/math.h"

namespace engine {
class Collider2D;
}
class LivingEntity;

// How every magic effect strikes: only colliders of objects tagged "Enemy"
// count, the actor is found on the collider's object or its body's, and each
// blow plays the impact sound of the damage type once. Whether a blow on a
// dead monster or during a pause counts is the monster's own OnDamage.

// The monster behind a collider of an "Enemy" object, or null (another tag, or no actor on it).
LivingEntity* MonsterOf(engine::Collider2D* collider);

// One blow: OnDamage(amount, the monster's position, reference - the monster's position), then the impact sound.
void HitMonster(LivingEntity& monster, int amount, engine::Vec3 reference, DamageType type);

// The monsters with a collider within `radius` of `center` (x, y), each once, in collider order.
std::vector<LivingEntity*> MonstersInCircle(engine::Vec2 center, float radius);

// Strikes every monster within the circle once; returns how many were struck.
int HitMonstersInCircle(engine::Vec2 center, float radius, int amount, engine::Vec3 reference, DamageType type);
