#include "world/companion/projectile.h"

#include "world/actors/living_entity.h"

std::string Projectile::TemplatePath(ProjectileType type) { return kTemplateFolder + EnumNameString(type); }

// Least bodies: the flight and the arrival are filled in below.
void Projectile::Update() {}
void Projectile::DoDamage() {}
