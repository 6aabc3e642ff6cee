/*
 * Turns the list of active buffs into numbers on the hero. BuffChange sums the MagicBuffs rows of
 * the entries in onBuff into the tempBuff fields, then ApplyToHero copies the sums over and has
 * the hero rebuild its stats. ChooseBuff does more for the two kinds that swap a shape or a
 * companion: it settles the id, applies it and stores it, then ends in the same BuffChange.
 * Without a Player in `player` the sums are still built but go nowhere.
 */
#include "world/buff/player_buff.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/main_scene.h"

engine::Ref<PlayerBuff> PlayerBuff::m_instance;

namespace {

// The shape or companion a buff of `kind` takes: none (-1) without an active
// buff of the kind; the selected one for a buff of exactly the table's
// duration (a fresh one); the current one for any other (one restored from
// the save keeps what was current before).
int ChosenId(const PlayerBuff& buffs, const DatabaseManager& db, const char* kind, int current, int selected) {
  // FindBuff skips ended buffs, so one that has ended but is still listed counts as none here.
  const BaseBuff* active = buffs.FindBuff(kind);
  if (!active) return -1;
  const MagicBuffEntity* row = FindByStringId(db.MagicBuffs.Entities, kind);
  if (!row) {
    engine::Log::Error("MagicBuffs has no row {}: the current choice stays", kind);
    return current;
  }
  // With a row Duration of 300, an active duration of 300 gives `selected` and one of 120 gives
  // `current`.
  return active->duration != static_cast<float>(row->Duration) ? current : selected;
}

}  // namespace

PlayerBuff* PlayerBuff::instance() { return engine::FindInstance(m_instance); }

void PlayerBuff::Awake() {
  m_instance = this;
  TakeHero();
}

void PlayerBuff::OnDestroy() {
  // Another component may have registered itself since; clearing without this check would drop
  // that one.
  if (m_instance.get() == this) m_instance.reset();
}

void PlayerBuff::ChooseBuff(const std::string& type) {
  DatabaseManager* db = DatabaseManager::instance();
  if (type == "ShapeChange" && db) {
    // The stored id is read before it is overwritten below, so a restored buff gets its own id
    // back and a missing one stores -1.
    const int id = ChosenId(*this, *db, "ShapeChange", db->currentShape(), db->selectShape());
    ShapeHero(id);
    db->currentShape(id);
  } else if (type == "Friend" && db) {
    const int id = ChosenId(*this, *db, "Friend", db->currentFriend(), db->selectFriend());
    if (MainScene* scene = MainScene::instance()) scene->SummonFriend(id);
    db->currentFriend(id);
  }
  // Reached for every type: a plain stat buff needs just this part.
  BuffChange();
}

void PlayerBuff::BuffChange() {
  // Starting from zero makes the call repeatable, because the sums are rebuilt from the list and
  // not adjusted by what changed. Without a database the zeros still go to the hero.
  tempBuffStr = tempBuffDex = tempBuffInt = tempBuffCon = tempBuffWis = 0;
  tempBuffMoveSpeed = tempBuffAttackSpeed = 0;
  tempBuffHpRegen = tempBuffMpRegen = 0;
  tempBuffReduceRegenTime = 0;
  tempBuffMeleeDamage = tempBuffRangeDamage = tempBuffMagicDamage = 0;
  tempBuffArmor = tempBuffCriticalRate = tempBuffCriticalDamage = tempBuffDamageReduction = 0;

  if (const DatabaseManager* db = DatabaseManager::instance()) {
    for (const auto& ref : onBuff) {
      const BaseBuff* buff = ref.get();
      if (!buff) continue;
      // Entries of the same type each add their row: two with Str 3 give 6.
      const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, buff->type);
      if (!row) {
        engine::Log::Warning("Buff {} adds nothing: MagicBuffs has no such row", buff->type);
        continue;
      }
      tempBuffStr += row->Str;
      tempBuffDex += row->Dex;
      tempBuffInt += row->Int;
      tempBuffCon += row->Con;
      tempBuffWis += row->Wis;
      tempBuffHpRegen += row->HpRegen;
      tempBuffMpRegen += row->MpRegen;
      tempBuffMoveSpeed += static_cast<float>(row->MoveSpeed);
      tempBuffAttackSpeed += static_cast<float>(row->AttackSpeed);
      tempBuffReduceRegenTime += static_cast<float>(row->ReduceRegenTime);
      tempBuffMeleeDamage += row->MeleeDamage;
      tempBuffRangeDamage += row->RangeDamage;
      tempBuffMagicDamage += row->MagicDamage;
      tempBuffArmor += row->Armor;
      tempBuffCriticalRate += row->CriticalRate;
      tempBuffCriticalDamage += row->CriticalDamage;
      tempBuffDamageReduction += row->DamageReduction;
    }
  }
  ApplyToHero();
}

BaseBuff* PlayerBuff::FindBuff(std::string_view type) const {
  // Walks in list order, so of two running buffs of one type the earlier one is returned.
  for (const auto& b : onBuff)
    if (BaseBuff* buff = b.get(); buff && !buff->ended() && buff->type == type) return buff;
  return nullptr;
}

void PlayerBuff::TakeHero() { player = GetComponent<Player>(); }

void PlayerBuff::ShapeHero(int shapeId) {
  if (Player* hero = player.get()) hero->ShapeChange(shapeId);
}

void PlayerBuff::ApplyToHero() {
  Player* hero = player.get();
  if (!hero) return;
  hero->buffStr = tempBuffStr;
  hero->buffDex = tempBuffDex;
  hero->buffInt = tempBuffInt;
  hero->buffCon = tempBuffCon;
  hero->buffWis = tempBuffWis;
  hero->buffMoveSpeed = tempBuffMoveSpeed;
  hero->buffAttackSpeed = tempBuffAttackSpeed;
  hero->buffHpRegen = tempBuffHpRegen;
  hero->buffMpRegen = tempBuffMpRegen;
  hero->buffReduceRegenTime = tempBuffReduceRegenTime;
  hero->buffMeleeDamage = tempBuffMeleeDamage;
  hero->buffRangeDamage = tempBuffRangeDamage;
  hero->buffMagicDamage = tempBuffMagicDamage;
  hero->buffArmor = tempBuffArmor;
  hero->buffCriticalRate = tempBuffCriticalRate;
  hero->buffCriticalDamage = tempBuffCriticalDamage;
  hero->buffDamageReduction = tempBuffDamageReduction;
  // Comes last because the rebuild works from the buff fields set above.
  hero->ResetMyStat();
}
