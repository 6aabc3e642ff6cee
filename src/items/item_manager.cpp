#include "items/item_manager.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"

engine::Ref<ItemManager> ItemManager::instance;

ItemManager* ItemManager::Instance() { return engine::FindOrCreateInstance(instance, "ItemManager"); }

void ItemManager::AddItem(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
                          ItemInvenType slotType, bool deferSave) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) {
    engine::Log::Error("AddItem without a data manager");
    return;
  }
  const ItemEntity* row = FindById(db->Items.Entities, itemId);
  if (!row) return;
  // Grants come from tables, shops and (later) mailbox posts with server
  // values: a count below 1 would take units away, and a huge one would fill
  // memory with entries.
  if (number < 1) {
    engine::Log::Error("AddItem refused: {} units of item {}", number, itemId);
    return;
  }

  auto& list = slotType == ItemInvenType::Inventory ? db->userData.inventoryData : db->userData.warehouseData;
  auto append = [&](std::int64_t count) {
    list.push_back(ItemData{itemId, static_cast<int>(count), enchant, equipSlot, broken, rune, runeUpgrade});
  };

  if (row->Overlap) {
    const std::int64_t max = row->OverlapMaxNumber;
    if (max < 1) {
      engine::Log::Error("Item {} is stackable with a stack size of {}", row->StringId, max);
      return;
    }
    ItemData* last = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->Id == itemId) {
        last = &*it;
        break;
      }
    // Counted in 64 bits: near the 32-bit limit the sums below would wrap.
    std::int64_t rest = number;
    bool toppedUp = false;
    if (last && last->Number != max) {
      if (number <= max - last->Number) {
        toppedUp = true;
      } else {
        rest = number + static_cast<std::int64_t>(last->Number) - max;
      }
    }
    const std::int64_t entries = toppedUp ? 0 : rest / max + (rest % max > 0 ? 1 : 0);
    if (entries > MaxEntriesPerGrant) {
      engine::Log::Error("AddItem refused: {} units of item {} would make {} entries", number, itemId, entries);
      return;
    }
    if (toppedUp) {
      last->Number += number;
    } else {
      if (last && last->Number != max) last->Number = static_cast<int>(max);
      for (std::int64_t i = 0; i < rest / max; ++i) append(max);
      if (rest % max > 0) append(rest % max);
    }
  } else {
    if (number > MaxEntriesPerGrant) {
      engine::Log::Error("AddItem refused: {} units of item {} would make {} entries", number, itemId, number);
      return;
    }
    for (int i = 0; i < number; ++i) append(1);
  }

  // A bag addition is followed, in this order, by the quest check
  // (QuestManager::Instance), the acquisition log (UIManager::instance) and the
  // weight buffs (MainScene::instance), each added with its manager.
  if (deferSave)
    db->RequestSaveUserData();
  else
    db->SaveUserData();
}

namespace {

bool ItemTypeIn(int itemId, std::initializer_list<std::string_view> types) {
  DatabaseManager* db = DatabaseManager::instance();
  const ItemEntity* row = db ? FindById(db->Items.Entities, itemId) : nullptr;
  if (!row) return false;
  for (std::string_view t : types)
    if (row->Type == t) return true;
  return false;
}

}  // namespace

bool ItemManager::IsWeapon(int itemId) { return ItemTypeIn(itemId, {"Sword", "Bow", "Staff"}); }

bool ItemManager::IsArmor(int itemId) {
  return ItemTypeIn(itemId, {"Helmet", "Shirt", "Armor", "Cloak", "Gloves", "Boots", "Shield"});
}

// Least body: the on-hit rune-word effects come with item use and loot.
void ItemManager::RuneWordEffect(LivingEntity*, int, int) {}
