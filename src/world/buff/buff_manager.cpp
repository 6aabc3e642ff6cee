#include "world/buff/buff_manager.h"

#include <climits>
#include <cmath>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"

engine::Ref<BuffManager> BuffManager::instance;

namespace {

// Ends the first active buff of a kind.
void EndFirst(PlayerBuff& buffs, const std::string& type) {
  if (BaseBuff* old = buffs.FindBuff(type)) old->DeActivation();
}

}  // namespace

int WholeSeconds(float seconds) {
  if (!(seconds == seconds)) return 0;  // not a number
  const double down = std::floor(static_cast<double>(seconds));
  if (down <= INT_MIN) return INT_MIN;
  if (down >= INT_MAX) return INT_MAX;
  return static_cast<int>(down);
}

void BuffManager::Awake() { instance = this; }

void BuffManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void BuffManager::CreateBuff(int id, const std::string& type, float duration, engine::SpritePtr icon) {
  PlayerBuff* buffs = PlayerBuff::instance();
  if (!buffs) {
    engine::Log::Warning("Buff {} not created: no hero carries the buff list", type);
    return;
  }
  // One buff per kind: the newer replaces the older.
  EndFirst(*buffs, type);
  // Gear haste and gear berserk win over the cast kinds.
  if (type == "GearHaste") EndFirst(*buffs, "Haste");
  if (type == "Haste" && buffs->FindBuff("GearHaste")) return;
  if (type == "GearBerserk") EndFirst(*buffs, "Berserk");
  if (type == "Berserk" && buffs->FindBuff("GearBerserk")) return;

  if (DatabaseManager* db = DatabaseManager::instance()) {
    BuffData record;
    record.Id = id;
    record.Duration = WholeSeconds(duration);
    db->localData.buffData.push_back(record);
    db->SaveLocalData();
  } else {
    engine::Log::Error("Buff {} not saved: no data manager", type);
  }

  engine::GameObject* made = engine::Instantiate(buffPrefabs, transform());
  BaseBuff* buff = made ? made->GetComponent<BaseBuff>() : nullptr;
  if (!buff) {
    engine::Log::Error("The buff icon template {} is missing or has no BaseBuff", buffPrefabs);
    if (made) engine::Destroy(made);
    // Nothing will count this buff down or end it: take its record back.
    if (DatabaseManager* db = DatabaseManager::instance()) {
      std::erase_if(db->localData.buffData, [id](const BuffData& b) { return b.Id == id; });
      db->SaveLocalData();
    }
    return;
  }
  buff->Init(id, type, duration, std::move(icon));
}
