#pragma once
#include <optional>
#include <string_view>

#include "data/enums.h"
#include "ui/audio_manager.h"

// The element of a magic only chooses its sounds: the damage itself reaches
// the target as a plain number.

// A parameter table's DamageType text; text that names no value is Normal.
DamageType ParseDamageType(std::string_view text);

// The cast and impact sounds of a type. Normal uses the wind sounds; Heat,
// Cold, Wind and Poison have none.
std::optional<SFX> CastSound(DamageType type);
std::optional<SFX> ImpactSound(DamageType type);

// Plays the sound of the type through the scene's audio manager, when there is one and the type has a sound.
void PlayCastSound(DamageType type);
void PlayImpactSound(DamageType type);
