/*
 * Rebuilds a living entity's stats from its gear and works out hit chances. A rebuild starts with
 * ResetDerived, then adds worn items and rune words on top, since those mostly accumulate into the
 * same fields. The speed parts gather in a SpeedSums that the caller owns and applies. The
 * entity's attackType must be set before gear is added, because it decides which attack field a
 * weapon or an extra-damage word feeds.
 */
#include "world/actors/stat_rules.h"

#include <algorithm>

#include "data/database_manager.h"
#include "data/save_records.h"
#include "data/tables.h"
#include "world/actors/living_entity.h"

namespace stat_rules {

// 17 by 5 gives 3 and -17 by 5 gives -3. The division is widened because INT_MIN / -1 does not fit
// an int and would be undefined there.
int Per(int value, int factor) {
  if (factor == 0) return 0;
  return static_cast<int>(static_cast<long long>(value) / factor);
}

// Returns a reference to the caller's own variable, so the result can be assigned or added to. A
// value outside the three cases falls through to sword.
int& ByAttackType(AttackType type, int& sword, int& bow, int& magic) {
  switch (type) {
    case AttackType::Bow: return bow;
    case AttackType::Magic: return magic;
    case AttackType::Sword: break;
  }
  return sword;
}

void ResetDerived(LivingEntity& who, const DatabaseManager& db) {
  // The five attributes, strength to wisdom, are not cleared here although AddWornItem adds to
  // them: the caller must put them back to their base first, or each rebuild stacks the gear
  // again.
  who.meleeAttack = who.rangeAttack = who.magicAttack = 0;
  who.defence = who.accuracy = 0;
  who.fireAttack = who.iceAttack = who.lightningAttack = 0;
  who.hpRegen = who.mpRegen = 0;
  who.magicBonus = who.carableWeight = 0;
  who.meleeExtraDamage = who.rangeExtraDamage = who.magicExtraDamage = 0;
  who.healthBonus = who.manaBonus = 0;
  who.damageReduction = 0;
  who.attackSpeedBonus = who.moveSpeedBonus = 0;
  who.undeadExtraDamage = who.demonExtraDamage = who.unbreakable = false;
  who.originalHpRegenTime = who.hpRegenTime = static_cast<float>(db.GetConstant(ConstantName::HpRegenTime));
  who.originalMpRegenTime = who.mpRegenTime = static_cast<float>(db.GetConstant(ConstantName::MpRegenTime));
  who.moveSpeed = static_cast<float>(db.GetConstant(ConstantName::DefaultMoveSpeed));
  who.criticalRate = db.GetConstant(ConstantName::DefaultCriticalRate);
  who.criticalDamage = db.GetConstant(ConstantName::DefaultCriticalDamage);
}

float HitChance(float baseChance, float minChance, float impact, int attackerLevel, int enemyLevel, int hitBonus) {
  // With base 90, minimum 20, impact 5, attacker level 10 and hit bonus 1, an enemy of level 14
  // leaves a gap of 3: 0.90 - 0.15 gives 75 percent. Level 30 leaves 19, which falls below zero
  // and returns 20. A negative gap would exceed the base, so the result is capped at 90.
  const float x = baseChance / 100.0f - impact / 100.0f * static_cast<float>(static_cast<long long>(enemyLevel) -
                                                                            attackerLevel - hitBonus);
  if (x < minChance / 100.0f) return minChance;
  return std::min(x, baseChance / 100.0f) * 100.0f;
}

void AddWornItem(LivingEntity& who, const ItemEntity& item, const ItemData& worn, bool weapon, bool armour,
                 SpeedSums& speeds) {
  who.defence += item.Defence;
  who.strength += item.STR;
  who.dexterity += item.DEX;
  who.intelligence += item.INT;
  who.constitution += item.CON;
  who.wisdom += item.WIS;
  who.accuracy += item.HitBonus;
  who.magicBonus += item.MagicBonus;
  who.hpRegen += item.HpRegen;
  who.mpRegen += item.MpRegen;
  who.healthBonus += item.MaxHp;
  who.manaBonus += item.MaxMp;
  who.damageReduction += item.DamageReduction;
  who.carableWeight += item.CarableWeight;
  if (weapon) {
    // Attack and the three flags are assigned, not added: a later weapon overwrites an earlier
    // one's flags, and also those set by a rune word, so weapons go in before rune words.
    ByAttackType(who.attackType, who.meleeAttack, who.rangeAttack, who.magicAttack) = item.Attack;
    // Half the enchantment, rounded towards zero: 5 adds 2 accuracy. Armour below gets the full 5
    // as defence.
    who.accuracy += worn.Enchant / 2;
    who.undeadExtraDamage = item.UndeadDamage;
    who.demonExtraDamage = item.DemonDamage;
    who.unbreakable = item.Unbreakable;
  }
  if (armour) who.defence += worn.Enchant;
  speeds.moveBonus += static_cast<float>(item.MoveSpeed);
  speeds.attackSpeedSum += static_cast<float>(item.AttackSpeed);
}

// Kinds match exactly, including case. The three flag words ignore the value, and MagicDamage
// feeds the magic field whatever the attack type, unlike ExtraDamage.
bool AddRuneWord(LivingEntity& who, const std::string& kind, int value, SpeedSums& speeds) {
  if (kind == "Str")
    who.strength += value;
  else if (kind == "Dex")
    who.dexterity += value;
  else if (kind == "Int")
    who.intelligence += value;
  else if (kind == "Con")
    who.constitution += value;
  else if (kind == "Wis")
    who.wisdom += value;
  else if (kind == "Hit")
    who.accuracy += value;
  else if (kind == "HPRegen")
    who.hpRegen += value;
  else if (kind == "MPRegen")
    who.mpRegen += value;
  else if (kind == "MagicDamage")
    who.magicExtraDamage += value;
  else if (kind == "ExtraDamage")
    ByAttackType(who.attackType, who.meleeExtraDamage, who.rangeExtraDamage, who.magicExtraDamage) += value;
  else if (kind == "MagicBonus")
    who.magicBonus += value;
  else if (kind == "CarableWeight")
    who.carableWeight += value;
  else if (kind == "MoveSpeed")
    speeds.moveBonus += static_cast<float>(value);
  else if (kind == "AttackSpeed")
    speeds.attackSpeedSum += static_cast<float>(value);
  else if (kind == "UndeadDamage")
    who.undeadExtraDamage = true;
  else if (kind == "DemonDamage")
    who.demonExtraDamage = true;
  else if (kind == "Unbreakable")
    who.unbreakable = true;
  else
    return false;
  return true;
}

}  // namespace stat_rules
