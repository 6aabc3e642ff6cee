// The main scene's environment buffs (town, carried weight, broken weapon)
// and the summoning and dismissal of the companion.
#include <algorithm>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "items/carry_load.h"
#include "items/item_manager.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/player_buff.h"
#include "world/companion/allince.h"
#include "world/main_scene.h"

namespace {

constexpr const char* kBuffIconFolder = "Sprites/Icons/Magic/";

// Starts the buff of the MagicBuffs row `stringId` afresh, at its full duration.
void GrantBuff(const std::string& stringId) {
  DatabaseManager* db = DatabaseManager::instance();
  BuffManager* bar = BuffManager::instance.get();
  if (!db || !engine::IsAlive(bar)) return;
  const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, stringId);
  if (!row) {
    engine::Log::Warning("No MagicBuffs row {}: the buff is not granted", stringId);
    return;
  }
  bar->CreateBuff(row->Id, row->StringId, static_cast<float>(row->Duration),
                  engine::Sprites::Load(kBuffIconFolder + row->Icon));
}

// Ends the first active buff of the kind; nothing when none is active.
void RemoveBuff(const std::string& type) {
  if (PlayerBuff* buffs = PlayerBuff::instance())
    if (BaseBuff* buff = buffs->FindBuff(type)) buff->DeActivation();
}

void GrantOrRemove(const std::string& stringId, bool grant) {
  if (grant)
    GrantBuff(stringId);
  else
    RemoveBuff(stringId);
}

}  // namespace

void MainScene::TownBuff() { GrantOrRemove("TownBuff", inTown); }

void MainScene::HeavyBuff() {
  Player* hero = player.get();
  if (!hero) return;
  const double load = CarryLoadPercent(ItemManager::Instance()->CalcTotalWeight(), hero->carableWeight);
  // Three tests, each on its own: at 100 % or more all three are active.
  GrantOrRemove("HeavyStep1", load >= 50);
  GrantOrRemove("HeavyStep2", load >= 80);
  GrantOrRemove("HeavyStep3", load >= 100);
}

void MainScene::WeaponBreakBuff() {
  const DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // Only the first weapon in hand counts.
  const auto& bag = db->userData.inventoryData;
  const auto inHand = std::find_if(bag.begin(), bag.end(), [](const ItemData& item) {
    return item.EquipSlot == static_cast<int>(EquipSlot::RightHand);
  });
  GrantOrRemove("WeaponBreak", inHand != bag.end() && inHand->BrokenLevel > 0);
}

void MainScene::SummonFriend(int friendId) {
  if (Allince* present = allince.get(); engine::IsAlive(present)) CancelSummonFriend(present);
  if (friendId < 0) return;

  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  // The stored choice outlives the main save (a recovery or a download
  // replaces the save and keeps the settings), so it may name a companion the
  // save no longer owns or the tables no longer hold.
  const FriendEntity* row = FindById(db->Friends.Entities, friendId);
  const bool owned = std::any_of(db->userData.friendData.begin(), db->userData.friendData.end(),
                                 [friendId](const FriendData& f) { return f.Id == friendId; });
  if (!row || !owned) {
    engine::Log::Warning("Companion {} is {}: none is summoned", friendId,
                         row ? "not owned by this save" : "not in the Friends table");
    return;
  }

  Player* hero = player.get();
  const engine::Vec3 around = hero ? hero->transform()->position() : playerPos;
  const std::string path = Allince::kTemplateFolder + row->StringId;
  engine::GameObject* made = engine::Instantiate(path, GetRandomPosWithBoundary(around, 2));
  Allince* companion = made ? made->GetComponent<Allince>() : nullptr;
  if (!companion) {
    engine::Log::Error("The companion template {} is missing or has no Allince", path);
    if (made) engine::Destroy(made);
    return;
  }
  allince = companion;
  playerParty.emplace_back(companion);
  companion->Setup(friendId);
}

void MainScene::CancelSummonFriend(Allince* allinceFriend) {
  if (allinceFriend && allince.get() == allinceFriend) {
    engine::Destroy(allinceFriend->gameObject());
    allince.reset();
  }
  std::erase_if(playerParty, [allinceFriend](const engine::Ref<LivingEntity>& member) {
    return member.get() == allinceFriend;
  });
  // Its end asks for a summon of none, which finds nothing left to dismiss.
  RemoveBuff("Friend");
}
