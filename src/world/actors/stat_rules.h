#pragma once
#include <string>

#include "data/enums.h"

class DatabaseManager;
class LivingEntity;
struct ItemData;
struct ItemEntity;

// The stat rules the hero and a companion share: each resets and rebuilds its
// stats from what it wears (the two differ only in a few columns and rune
// words) and lands its blow by the same hit chance.
namespace stat_rules {

// Attribute-derived stats: integer division truncating towards zero; a factor
// of 0 adds nothing.
int Per(int value, int factor);

// The one of three values that an attack type feeds.
int& ByAttackType(AttackType type, int& sword, int& bow, int& magic);

// The lowest the attack-speed factor goes: at 0 or below the attack timing breaks.
inline constexpr float kLowestAttackSpeedFactor = 0.1f;

// The derived stats back at their start: gear sums and flags cleared, the
// regeneration periods, move speed and critical values from the constants.
void ResetDerived(LivingEntity& who, const DatabaseManager& db);

// A percent from `minChance` to `baseChance`: `impact` points less per level the
// enemy stands above the attacker and its hit bonus.
float HitChance(float baseChance, float minChance, float impact, int attackerLevel, int enemyLevel, int hitBonus);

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

}  // namespace stat_rules
