#pragma once
#include "engine/math.h"

// Anything that can be hurt: melee blows, projectiles, magic effects. Only the
// actors (LivingEntity) take it; effects call through it so they need not know
// which kind of actor they struck.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void OnDamage(int damage, engine::Vec3 hitPoint, engine::Vec3 hitNormal) = 0;
};
