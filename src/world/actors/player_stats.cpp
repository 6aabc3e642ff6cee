// The hero's stat block, body and level.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/database_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/actors/stat_rules.h"
#include "world/actors/player.h"
#include "world/buff/buff_manager.h"
#include "world/main_scene.h"
#include "world/vfx/vfx_manager.h"

using stat_rules::ByAttackType;
using stat_rules::kLowestAttackSpeedFactor;
using stat_rules::Per;

namespace {

// Text that names no AttackType falls back to Sword, so a bad table cell still leaves a usable
// value.
AttackType AttackTypeOf(const std::string& text) { return ParseEnum<AttackType>(text).value_or(AttackType::Sword); }

// The lowest the regeneration periods go: at 0 or below regeneration runs every frame.
constexpr float kShortestRegenTime = 0.1f;

}  // namespace

void Player::InitStat() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // The level comes from the stored data, so a level change has to be written there before the
  // stats are rebuilt, as AddExp does.
  level = db->userData.Level;
  if (db->Characters.Entities.empty()) {
    engine::Log::Error("Characters has no row: the hero keeps its defaults");
  } else {
    const CharacterEntity& c = db->Characters.Entities[0];
    // Plain assignment, not addition: this wipes what the last rebuild added to the attributes and
    // maximums, so ResetMyStat can run any number of times without bonuses piling up.
    strength = c.Str;
    dexterity = c.Dex;
    intelligence = c.Int;
    constitution = c.Con;
    wisdom = c.Wis;
    startHealth = c.StartHp;
    startMana = c.StartMp;
    attackRange = static_cast<float>(c.AttackRange);
  }
  stat_rules::ResetDerived(*this, *db);
}

void Player::ResetMyStat() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // Everything below adds onto these base values, so this has to come first. The order after it is
  // shape, gear with runes, buffs, and then the values derived from the finished attributes.
  InitStat();

  // Shape bonus, only while a shape buff runs.
  if (HasBuff("ShapeChange")) {
    const int shape = db->currentShape();
    if (const ShapeChangeEntity* row = FindById(db->ShapeChanges.Entities, shape)) {
      strength += row->Str;
      dexterity += row->Dex;
      intelligence += row->Int;
      constitution += row->Con;
      wisdom += row->Wis;
    } else {
      engine::Log::Warning("Stored shape {} has no ShapeChanges row: no shape bonus", shape);
    }
  }

  // Gear, in bag order.
  stat_rules::SpeedSums speeds;
  ItemManager* items = ItemManager::Instance();
  for (const ItemData& record : db->userData.inventoryData) {
    // A negative slot means the item is in the bag but not worn.
    if (record.EquipSlot < 0) continue;
    const ItemEntity* item = FindById(db->Items.Entities, record.Id);
    if (!item) {
      engine::Log::Warning("Worn item {} has no Items row: left out of the stats", record.Id);
      continue;
    }
    stat_rules::AddWornItem(*this, *item, record, items->IsWeapon(record.Id), items->IsArmor(record.Id), speeds);
    // ByAttackType yields a reference, so the sum goes straight into the one damage field that
    // matches the current attackType. The shape therefore has to be set before the stats are
    // rebuilt.
    ByAttackType(attackType, meleeExtraDamage, rangeExtraDamage, magicExtraDamage) += item->ExtraDamage;

    if (record.Rune < 0) continue;
    const RuneWordEntity* rune = FindById(db->RuneWords.Entities, record.Rune);
    if (!rune) {
      engine::Log::Warning("Rune word {} on item {} has no RuneWords row: no effect", record.Rune, record.Id);
      continue;
    }
    // Grows in a straight line with the upgrades: a base value of 5 and 2 for each upgrade give 11
    // at RuneUpgrade 3.
    const int value = rune->RuneWordEffectValue + rune->RuneWordEffectUpgradeValue * record.RuneUpgrade;
    const std::string& kind = rune->RuneWordEffectType;
    // The shared rules get the first try; only the kinds they decline reach the chain below, so no
    // effect is added twice.
    if (stat_rules::AddRuneWord(*this, kind, value, speeds)) continue;
    if (kind == "MaxHp")
      startHealth += value;
    else if (kind == "MaxMp")
      startMana += value;
    else if (kind == "MeleeDamage")
      meleeExtraDamage += value;
    else if (kind == "RangeDamage")
      rangeExtraDamage += value;
    else if (kind == "CriticalRate")
      criticalRate += value;
    else if (kind == "CriticalDamage")
      criticalDamage += value;
    // "HPAbsorb" and "MPAbsorb" act on hits (the weapon's procs), not on the stats.
  }

  // Buffs and bonuses; the buff fields were written by the buff holder.
  attackSpeedBonus = speeds.attackSpeedSum + buffAttackSpeed;
  moveSpeedBonus = speeds.moveBonus + buffMoveSpeed;
  // The bonus is a percentage of the base speed: 4 with a bonus of 25 gives 5.
  moveSpeed = moveSpeed + moveSpeedBonus * moveSpeed / 100;
  // Higher attack speed means shorter times: a bonus of 25 gives factor 1.25, so a timeBetAttack
  // of 1 becomes 0.8 seconds and an attackDelay of 0.3 becomes 0.24. A bonus of -150 would give
  // -0.5 and is held at 0.1, which makes the attack interval 10 seconds.
  const float f = std::max(kLowestAttackSpeedFactor, attackSpeedBonus / 100 + 1);
  attackSpeed = timeBetAttack / f;
  attackAnimationDelay = attackDelay / f;
  // The cut is a percentage of the original period, not of the current one: with both at 5
  // seconds, a reduction of 20 leaves 4. A reduction of 100 would leave 0 and is held at the
  // shortest period.
  hpRegenTime = std::max(kShortestRegenTime, hpRegenTime - originalHpRegenTime * buffReduceRegenTime / 100);
  mpRegenTime = std::max(kShortestRegenTime, mpRegenTime - originalMpRegenTime * buffReduceRegenTime / 100);
  // The attribute buffs have to go in before the derived values below, so that buffed strength,
  // for example, also counts towards melee damage and carableWeight.
  constitution += buffCon;
  wisdom += buffWis;
  hpRegen += buffHpRegen;
  mpRegen += buffMpRegen;
  defence += buffArmor;
  strength += buffStr;
  dexterity += buffDex;
  intelligence += buffInt;
  meleeExtraDamage += buffMeleeDamage;
  rangeExtraDamage += buffRangeDamage;
  magicExtraDamage += buffMagicDamage;
  criticalRate += buffCriticalRate;
  criticalDamage += buffCriticalDamage;
  damageReduction += buffDamageReduction;

  // From the attributes as they now stand.
  meleeExtraDamage += Per(strength, db->GetConstant(ConstantName::StrPerMeleeDamageFactor));
  carableWeight += strength * db->GetConstant(ConstantName::StrToCarableWeightFactor);
  magicExtraDamage += Per(intelligence, db->GetConstant(ConstantName::IntPerMagicDamageFactor));
  magicBonus += Per(intelligence, db->GetConstant(ConstantName::IntPerMagicBonusFactor));
  rangeExtraDamage += Per(dexterity, db->GetConstant(ConstantName::DexPerRangeDamageFactor));
  accuracy += Per(dexterity, db->GetConstant(ConstantName::DexPerAccuracyFactor));
  accuracy += Per(level, db->GetConstant(ConstantName::LevelPerAccuracyFactor));
  // Held at 0 because regeneration passes this to RestoreHealth, where a negative amount would
  // take health away without any death check.
  hpRegen = std::max(0, hpRegen + Per(constitution, db->GetConstant(ConstantName::ConPerHpRegenFactor)));
  mpRegen = std::max(0, mpRegen + Per(wisdom, db->GetConstant(ConstantName::WisPerMpRegenFactor)));

  // Each level after the first adds the full constitution: 12 at level 5 gives 48 extra health,
  // and level 1 gives none. Buffed constitution counts here too.
  startHealth += constitution * (level - 1) + healthBonus;
  startMana += wisdom * (level - 1) + manaBonus;

  // A dead hero keeps health and mana as death left them: the stored health 0
  // becomes 1 only at the next set-up.
  if (!dead()) {
    // Only the current value is capped, not the stored one: stored 120 with startHealth 100 gives
    // 100 now, and 120 again if a later rebuild raises the maximum before anything else writes the
    // stored health. At set-up this keeps health that depends on buffs restored after the first
    // rebuild.
    db->health(std::max(1, db->health()));
    health(std::min(db->health(), startHealth));
    db->mana(std::max(0, db->mana()));
    mana(std::min(db->mana(), startMana));
  }

  if (UIManager* ui = UIManager::instance()) {
    ui->UpdateHealthBar();
    ui->UpdateManaBar();
    ui->UpdateExpBar();
    ui->UpdateLevel();
  }
}

// ---- body ----

void Player::ClearShape() {
  for (engine::CharacterRig* rig : GetComponentsInChildren<engine::CharacterRig>(true))
    engine::Destroy(rig->gameObject());
}

void Player::ShapeChange(int shapeChangeId) {
  ClearShape();
  // Cleared at once, so that if one of the steps below fails the hero has no rig or animator,
  // which the code in player.cpp checks for, rather than handles to the old body.
  playerPrefabs.reset();
  animator.reset();
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  std::string path;
  const ShapeChangeEntity* shape = shapeChangeId < 0 ? nullptr : FindById(db->ShapeChanges.Entities, shapeChangeId);
  if (shapeChangeId >= 0 && !shape)
    engine::Log::Warning("Shape {} has no ShapeChanges row: the hero keeps its own shape", shapeChangeId);
  if (shape) {
    // Set before the body is built, so the attack type is right even when the template turns out
    // to be missing.
    attackType = AttackTypeOf(shape->AttackType);
    path = kShapeFolder + shape->StringId;
  } else if (!db->Characters.Entities.empty()) {
    const CharacterEntity& c = db->Characters.Entities[0];
    attackType = AttackTypeOf(c.AttackType);
    path = kDefaultShapeFolder + c.DefaultShape;
  } else {
    engine::Log::Error("Characters has no row: the hero has no body");
    return;
  }

  // Made as a child of the hero, which is how ClearShape finds it again at the next change.
  engine::GameObject* body = engine::Instantiate(path, transform()->position(), transform());
  if (!body) {
    engine::Log::Error("No body template {}", path);
    return;
  }
  engine::CharacterRig* rig = body->GetComponentInChildren<engine::CharacterRig>(true);
  if (!rig) {
    engine::Log::Error("Body template {} has no rig", path);
    return;
  }
  playerPrefabs = rig;
  animator = rig->animator();
  const auto index = static_cast<size_t>(attackType);
  // An attack type with no entry in controllers leaves the animator with the controller it came
  // with.
  if (auto* first = rig->GetComponentInChildren<engine::Animator>(true); first && index < controllers.size())
    first->SetController(controllers[index]);
}

// ---- level ----

void Player::AddExp(int value) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  auto rowOf = [db](int lv) {
    return FindFirst(db->ExpTables.Entities, [lv](const ExpTableEntity& r) { return r.Level == lv; });
  };
  // Added in 64 bits, so a large gain can't overflow before it is compared and clamped.
  long long total = static_cast<long long>(db->userData.Exp) + value;
  const ExpTableEntity* current = rowOf(level);
  const ExpTableEntity* next = rowOf(level + 1);
  bool gained = false;
  long long needNext = 0;
  // Going up needs a row for the next level as well. MaxExp is what the current level takes, and
  // it is paid off below: with a MaxExp of 100, 90 stored and 180 gained, the new level starts
  // with 170.
  if (current && next && total >= current->MaxExp) {
    ++level;
    VFXManager::Instance()->ShowLevelUpEffect(transform()->position(), level);
    needNext = next->MaxExp;
    // Written before the rebuild, because InitStat reads the level back from here and would
    // otherwise undo the gain.
    db->userData.Level = level;
    ResetMyStat();  // health and mana are not refilled
    for (const MapDungeonEntity& dungeon : db->MapDungeons.Entities) {
      if (dungeon.UnlockLevel != level) continue;
      const MapEntity* map =
          FindFirst(db->Maps.Entities, [&](const MapEntity& m) { return m.Area == dungeon.StringId; });
      if (!map) {
        engine::Log::Warning("Dungeon {} has no map of its area to unlock", dungeon.StringId);
        continue;
      }
      if (MainScene* scene = MainScene::instance()) scene->MapUnlock(map->Id);
    }
    total -= current->MaxExp;
    gained = true;
  } else if (!next && !db->ExpTables.Entities.empty()) {
    // The last level: experience fills its bar and stops there.
    const int top = current ? current->MaxExp : db->ExpTables.Entities.back().MaxExp;
    total = std::min<long long>(total, top);
  }
  // Stored before the nested call below, which starts from this value.
  db->userData.Exp = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
  if (UIManager* ui = UIManager::instance()) ui->UpdateExpBar();
  // One call raises one level; what is left over is handled by calling again with nothing added.
  // If the new level needs 150 and 170 remain, the nested call goes up once more and leaves 20, or
  // stops at 150 if there is no further level.
  if (gained && total >= needNext) AddExp(0);
  // Every call writes, the nested one too; a failed write stays marked for the next flush.
  if (!db->CommitUserData(SaveMode::Now)) return;
}

// ---- saved buffs ----

void Player::CheckBuff() {
  DatabaseManager* db = DatabaseManager::instance();
  BuffManager* bar = BuffManager::instance.get();
  // Without the buff bar the saved buffs stay as they are for the next set-up
  // that has one: emptying them here would wipe them.
  if (!db || !engine::IsAlive(bar)) return;
  // A copy is needed because the list is emptied next, while the loop below still has to read each
  // record.
  const std::vector<BuffData> saved = db->localData.buffData;
  db->localData.buffData.clear();
  (void)db->SaveLocalData();  // a failed write is logged; the buffs made below save again
  for (const BuffData& record : saved) {
    const MagicBuffEntity* row = FindById(db->MagicBuffs.Entities, record.Id);
    if (!row) {
      engine::Log::Warning("Saved buff {} has no MagicBuffs row: dropped", record.Id);
      continue;
    }
    engine::SpritePtr icon = engine::Sprites::Load(kMagicIconFolder + row->Icon);
    // The buff starts again with the duration saved in its record, not the one from its table row.
    bar->CreateBuff(row->Id, row->StringId, static_cast<float>(record.Duration), std::move(icon));
    if (!engine::IsAlive(bar)) return;
  }
}
