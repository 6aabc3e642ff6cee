// The companion's stat block: its own row, the Characters row of its attack
// type, the hero's level and the gear it wears. Unlike the hero it has no
// buffs, no shape and no stored health: every summon starts it full.
#include <algorithm>

#include "data/database_manager.h"
#include "engine/log.h"
#include "items/item_manager.h"
#include "world/companion/allince.h"

namespace {

// Attribute-derived stats: integer division truncating towards zero; a factor
// of 0 adds nothing.
int Per(int value, int factor) {
  if (factor == 0) return 0;
  return static_cast<int>(static_cast<long long>(value) / factor);
}

// The one of three values that an attack type feeds.
int& ByAttackType(AttackType type, int& sword, int& bow, int& magic) {
  switch (type) {
    case AttackType::Bow: return bow;
    case AttackType::Magic: return magic;
    case AttackType::Sword: break;
  }
  return sword;
}

// The lowest the attack-speed factor goes: at 0 or below the attack timing breaks.
constexpr float kLowestAttackSpeedFactor = 0.1f;

const FriendData* RecordOf(const DatabaseManager& db, int friendId) {
  for (const FriendData& record : db.userData.friendData)
    if (record.Id == friendId) return &record;
  return nullptr;
}

}  // namespace

void Allince::InitStat() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  level = db->userData.Level;

  if (const FriendEntity* row = FindById(db->Friends.Entities, friendId)) {
    strength = row->Str;
    dexterity = row->Dex;
    intelligence = row->Int;
    constitution = row->Con;
    wisdom = row->Wis;
    const MagicEntity* magic = FindByStringId(db->Magics.Entities, row->Magic0);
    magicId = magic ? magic->Id : -1;
    if (!magic) engine::Log::Warning("Companion {}: no Magics row \"{}\", it casts nothing", friendId, row->Magic0);
  } else {
    engine::Log::Warning("Companion {} has no Friends row: its attributes stay as they are", friendId);
  }

  const std::string typeName = EnumNameString(attackType);
  const CharacterEntity* character =
      FindFirst(db->Characters.Entities, [&](const CharacterEntity& c) { return c.AttackType == typeName; });
  if (character) {
    startHealth = character->StartHp;
    startMana = character->StartMp;
    attackRange = static_cast<float>(character->AttackRange);
  } else {
    engine::Log::Warning("No Characters row fights with {}: companion {} keeps its base health and mana", typeName,
                         friendId);
  }

  meleeAttack = rangeAttack = magicAttack = 0;
  defence = accuracy = 0;
  fireAttack = iceAttack = lightningAttack = 0;
  hpRegen = mpRegen = 0;
  magicBonus = carableWeight = 0;
  meleeExtraDamage = rangeExtraDamage = magicExtraDamage = 0;
  healthBonus = manaBonus = 0;
  damageReduction = 0;
  attackSpeedBonus = moveSpeedBonus = 0;
  undeadExtraDamage = demonExtraDamage = unbreakable = false;
  originalHpRegenTime = hpRegenTime = static_cast<float>(db->GetConstant(ConstantName::HpRegenTime));
  originalMpRegenTime = mpRegenTime = static_cast<float>(db->GetConstant(ConstantName::MpRegenTime));
  moveSpeed = static_cast<float>(db->GetConstant(ConstantName::DefaultMoveSpeed));
  criticalRate = db->GetConstant(ConstantName::DefaultCriticalRate);
  criticalDamage = db->GetConstant(ConstantName::DefaultCriticalDamage);
}

void Allince::ResetMyStat() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  InitStat();

  // The gear it wears, in list order.
  float moveBonus = 0, attackSpeedSum = 0;
  const FriendData* record = RecordOf(*db, friendId);
  if (!record) engine::Log::Warning("Companion {} has no FriendData record: it wears nothing", friendId);
  ItemManager* items = ItemManager::Instance();
  const std::vector<ItemData> none;
  for (const ItemData& worn : record ? record->friendInventoryData : none) {
    if (worn.EquipSlot < 0) continue;
    const ItemEntity* item = FindById(db->Items.Entities, worn.Id);
    if (!item) {
      engine::Log::Warning("Companion gear {} has no Items row: left out of its stats", worn.Id);
      continue;
    }
    defence += item->Defence;
    strength += item->STR;
    dexterity += item->DEX;
    intelligence += item->INT;
    constitution += item->CON;
    wisdom += item->WIS;
    accuracy += item->HitBonus;
    magicExtraDamage += item->MagicDamage;
    magicBonus += item->MagicBonus;
    hpRegen += item->HpRegen;
    mpRegen += item->MpRegen;
    healthBonus += item->MaxHp;
    manaBonus += item->MaxMp;
    // Gear extra damage feeds both kinds of blow, whatever the companion fights with.
    meleeExtraDamage += item->ExtraDamage;
    rangeExtraDamage += item->ExtraDamage;
    damageReduction += item->DamageReduction;
    carableWeight += item->CarableWeight;
    if (items->IsWeapon(worn.Id)) {
      ByAttackType(attackType, meleeAttack, rangeAttack, magicAttack) = item->Attack;
      accuracy += worn.Enchant / 2;
      undeadExtraDamage = item->UndeadDamage;
      demonExtraDamage = item->DemonDamage;
      unbreakable = item->Unbreakable;
    }
    if (items->IsArmor(worn.Id)) defence += worn.Enchant;
    moveBonus += static_cast<float>(item->MoveSpeed);
    attackSpeedSum += static_cast<float>(item->AttackSpeed);

    if (worn.Rune < 0) continue;
    const RuneWordEntity* rune = FindById(db->RuneWords.Entities, worn.Rune);
    if (!rune) {
      engine::Log::Warning("Rune word {} on companion gear {} has no RuneWords row: no effect", worn.Rune, worn.Id);
      continue;
    }
    const int value = rune->RuneWordEffectValue + rune->RuneWordEffectUpgradeValue * worn.RuneUpgrade;
    const std::string& kind = rune->RuneWordEffectType;
    if (kind == "Str")
      strength += value;
    else if (kind == "Dex")
      dexterity += value;
    else if (kind == "Int")
      intelligence += value;
    else if (kind == "Con")
      constitution += value;
    else if (kind == "Wis")
      wisdom += value;
    else if (kind == "Hit")
      accuracy += value;
    else if (kind == "HPRegen")
      hpRegen += value;
    else if (kind == "MPRegen")
      mpRegen += value;
    else if (kind == "MagicDamage")
      magicExtraDamage += value;
    else if (kind == "ExtraDamage")
      ByAttackType(attackType, meleeExtraDamage, rangeExtraDamage, magicExtraDamage) += value;
    else if (kind == "MagicBonus")
      magicBonus += value;
    else if (kind == "CarableWeight")
      carableWeight += value;
    else if (kind == "MoveSpeed")
      moveBonus += static_cast<float>(value);
    else if (kind == "AttackSpeed")
      attackSpeedSum += static_cast<float>(value);
    else if (kind == "UndeadDamage")
      undeadExtraDamage = true;
    else if (kind == "DemonDamage")
      demonExtraDamage = true;
    else if (kind == "Unbreakable")
      unbreakable = true;
    // "MaxHp", "MaxMp", "CriticalRate", "CriticalDamage", "MeleeDamage" and
    // "RangeDamage" are the hero's only.
  }

  // The move bonus is kept but does not change the speed.
  attackSpeedBonus = attackSpeedSum;
  moveSpeedBonus = moveBonus;
  const float f = std::max(kLowestAttackSpeedFactor, attackSpeedBonus / 100 + 1);
  attackSpeed = timeBetAttack / f;
  attackAnimationDelay = attackDelay / f;
  // Each period is 99 % of its base.
  hpRegenTime = hpRegenTime - originalHpRegenTime / 100;
  mpRegenTime = mpRegenTime - originalMpRegenTime / 100;

  meleeExtraDamage += Per(strength, db->GetConstant(ConstantName::StrPerMeleeDamageFactor));
  rangeExtraDamage += Per(dexterity, db->GetConstant(ConstantName::DexPerRangeDamageFactor));
  magicExtraDamage += Per(intelligence, db->GetConstant(ConstantName::IntPerMagicDamageFactor));
  carableWeight += strength * db->GetConstant(ConstantName::StrToCarableWeightFactor);
  magicBonus += Per(intelligence, db->GetConstant(ConstantName::IntPerMagicBonusFactor));
  accuracy += Per(dexterity, db->GetConstant(ConstantName::DexPerAccuracyFactor));
  accuracy += Per(level, db->GetConstant(ConstantName::LevelPerAccuracyFactor));
  hpRegen = std::max(0, hpRegen + Per(constitution, db->GetConstant(ConstantName::ConPerHpRegenFactor)));
  mpRegen = std::max(0, mpRegen + Per(wisdom, db->GetConstant(ConstantName::WisPerMpRegenFactor)));

  startHealth += constitution * (level - 1) + healthBonus;
  startMana += wisdom * (level - 1) + manaBonus;

  // Every summon starts full, whatever it had when it was last dismissed.
  health(startHealth);
  mana(startMana);
}
