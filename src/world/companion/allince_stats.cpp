// The companion's stat block: its own row, the Characters row of its attack
// type, the hero's level and the gear it wears. Unlike the hero it has no
// buffs, no shape and no stored health: every summon starts it full.
#include <algorithm>

#include "data/database_manager.h"
#include "engine/log.h"
#include "items/item_manager.h"
#include "world/actors/stat_rules.h"
#include "world/companion/allince.h"

using stat_rules::ByAttackType;
using stat_rules::kLowestAttackSpeedFactor;
using stat_rules::Per;

namespace {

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

  stat_rules::ResetDerived(*this, *db);
}

void Allince::ResetMyStat() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  InitStat();

  // The gear it wears, in list order.
  stat_rules::SpeedSums speeds;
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
    stat_rules::AddWornItem(*this, *item, worn, items->IsWeapon(worn.Id), items->IsArmor(worn.Id), speeds);
    magicExtraDamage += item->MagicDamage;
    // Gear extra damage feeds both kinds of blow, whatever the companion fights with.
    meleeExtraDamage += item->ExtraDamage;
    rangeExtraDamage += item->ExtraDamage;

    if (worn.Rune < 0) continue;
    const RuneWordEntity* rune = FindById(db->RuneWords.Entities, worn.Rune);
    if (!rune) {
      engine::Log::Warning("Rune word {} on companion gear {} has no RuneWords row: no effect", worn.Rune, worn.Id);
      continue;
    }
    const int value = rune->RuneWordEffectValue + rune->RuneWordEffectUpgradeValue * worn.RuneUpgrade;
    const std::string& kind = rune->RuneWordEffectType;
    (void)stat_rules::AddRuneWord(*this, kind, value, speeds);
    // "MaxHp", "MaxMp", "CriticalRate", "CriticalDamage", "MeleeDamage" and
    // "RangeDamage" are the hero's only.
  }

  // The move bonus is kept but does not change the speed.
  attackSpeedBonus = speeds.attackSpeedSum;
  moveSpeedBonus = speeds.moveBonus;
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
