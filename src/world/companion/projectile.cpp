#include "world/companion/projectile.h"

#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "ui/audio_manager.h"
#include "world/actors/living_entity.h"
#include "world/magic/magic_manager.h"
#include "world/vfx/vfx_manager.h"

std::string Projectile::TemplatePath(ProjectileType type) { return kTemplateFolder + EnumNameString(type); }

void Projectile::Update() {
  LivingEntity* t = target.get();
  if (!engine::IsAlive(t)) {
    engine::Destroy(gameObject());
    return;
  }
  engine::Transform* self = transform();
  const engine::Vec3 here = self->position();
  const engine::Vec3 there = t->transform()->position();
  // Flat: the shot turns and flies in the ground plane only.
  const engine::Vec2 to{there.x - here.x, there.y - here.y};
  const float distance = to.magnitude();
  const float step = speed * engine::Time::deltaTime();
  if (distance > 0) self->SetRotation(std::atan2(to.y, to.x) * 180.0f / std::numbers::pi_v<float>);
  // A step that reaches the target lands, however long the frame was.
  if (distance <= step) {
    self->SetPosition({there.x, there.y, here.z});
  } else {
    const engine::Vec2 along = to / distance * step;
    self->SetPosition({here.x + along.x, here.y + along.y, here.z});
    if (distance - step >= kArrivalDistance) return;
  }
  DoDamage();
  engine::Destroy(gameObject());
}

void Projectile::DoDamage() {
  LivingEntity* t = target.get();
  if (!engine::IsAlive(t) || t->dead()) return;
  const engine::Vec3 at = t->transform()->position();
  if (damage <= 0) {
    VFXManager::Instance()->ShowMissText(at);
    return;
  }
  AudioManager::Play(SFX::MonsterHit);
  t->OnDamage(damage, at, at - transform()->position());
  // The proc needs its caster: a companion dismissed in flight still lands the hit.
  LivingEntity* shooter = caster.get();
  if (weapon && engine::IsAlive(shooter)) MagicManager::Instance()->GearMagicActivation(shooter, *weapon, t);
}
