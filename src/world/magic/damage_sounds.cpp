/*
 * Maps a damage type to a cast or impact sound and plays it. The play functions go through the
 * lookups, and an empty optional means silence, so a type without a sound never reaches the audio
 * manager.
 */
#include "world/magic/damage_sounds.h"

DamageType ParseDamageType(std::string_view text) { return ParseEnum<DamageType>(text).value_or(DamageType::Normal); }

std::optional<SFX> CastSound(DamageType type) {
  switch (type) {
    case DamageType::Normal: return SFX::WindCast;
    case DamageType::Fire: return SFX::FireCast;
    case DamageType::Ice: return SFX::IceCast;
    case DamageType::Lightning: return SFX::LightningCast;
    // A DamageType value added later lands here and stays silent until it gets a case.
    default: return std::nullopt;
  }
}

std::optional<SFX> ImpactSound(DamageType type) {
  switch (type) {
    case DamageType::Normal: return SFX::WindImpact;
    case DamageType::Fire: return SFX::FireImpact;
    case DamageType::Ice: return SFX::IceImpact;
    case DamageType::Lightning: return SFX::LightningImpact;
    default: return std::nullopt;
  }
}

void PlayCastSound(DamageType type) {
  if (auto s = CastSound(type)) AudioManager::Play(*s);
}

void PlayImpactSound(DamageType type) {
  if (auto s = ImpactSound(type)) AudioManager::Play(*s);
}
