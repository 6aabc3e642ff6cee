#include "items/item_manager.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"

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

  auto& list = slotType == ItemInvenType::Inventory ? db->userData.inventoryData : db->userData.warehouseData;
  auto append = [&](int count) { list.push_back(ItemData{itemId, count, enchant, equipSlot, broken, rune, runeUpgrade}); };

  bool toppedUp = false;
  if (row->Overlap) {
    const int max = row->OverlapMaxNumber;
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
    int rest = number;
    if (last && last->Number != max) {
      if (number <= max - last->Number) {
        last->Number += number;
        toppedUp = true;
      } else {
        rest = number + last->Number - max;
        last->Number = max;
      }
    }
    if (!toppedUp) {
      for (int i = 0; i < rest / max; ++i) append(max);
      if (rest % max > 0) append(rest % max);
    }
  } else {
    for (int i = 0; i < number; ++i) append(1);
  }

  // A bag addition is followed, in this order, by the quest check
  // (QuestManager::Instance, added with the quest book), the acquisition log
  // and the weight buffs.
  if (slotType == ItemInvenType::Inventory) {
    if (UIManager* ui = UIManager::instance()) ui->CreateItemLog(itemId, number);
    if (MainScene* scene = MainScene::instance()) scene->HeavyBuff();
  }
  if (deferSave) db->RequestSaveUserData();
  else db->SaveUserData();
}
