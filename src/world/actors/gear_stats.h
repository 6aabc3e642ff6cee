#pragma once
#include <string>

#include "data/enums.h"

class LivingEntity;
struct ItemData;
struct ItemEntity;

// The stat rules the hero and a companion share: each rebuilds its stats from
// what it wears, and the two differ only in a few columns and rune words.
namespace gear_stats {

// Attribute-derived stats: integer division truncating towards zero; a factor
// of 0 adds nothing.
int Per(int value, int factor);

// The one of three values that an attack type feeds.
int& ByAttackType(AttackType type, int& sword, int& bow, int& magic);

// The lowest the attack-speed factor goes: at 0 or below the attack timing breaks.
inline constexpr float kLowestAttackSpeedFactor = 0.1f;

// The move and attack-speed parts summed over the worn gear.
struct SpeedSums {
  float moveBonus = 0;
  float attackSpeedSum = 0;
};

// One worn item's columns both take (the extra-damage columns are each one's
// own): the sums, a weapon's attack by attack type, its enchantment's share of
// accuracy and its flags, an armour's enchantment as defence.
void AddWornItem(LivingEntity& who, const ItemEntity& item, const ItemData& worn, bool weapon, bool armour,
                 SpeedSums& speeds);

// A rune word's effect of a kind both take; false, with nothing changed, for a
// kind left to the caller.
bool AddRuneWord(LivingEntity& who, const std::string& kind, int value, SpeedSums& speeds);

}  // namespace gear_stats
