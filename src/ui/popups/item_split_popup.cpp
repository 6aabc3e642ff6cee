/*
 * Lets the player choose a number of units and moves them from a bag entry into a new one.
 * InitItemSplitPopup stores the handle, the count buttons change splitNumber, and ClickSplit
 * checks that number against the entry before changing the bag. The count starts at 0 and, once
 * raised, is kept at 1 or more by the subtract buttons. After a split the quests, the save, the
 * weight buff and an open inventory panel are brought up to date in that order.
 */
#include "ui/popups/item_split_popup.h"

#include <algorithm>
#include <cstdint>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "items/inventory_ui.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "ui/audio_manager.h"
#include "ui/popups/item_popup_layout.h"
#include "ui/widgets/item_slot_item.h"
#include "world/main_scene.h"

namespace {

// The units the entry holds now; 0 when it left the bag.
int UnitsOf(ItemHandle entry) {
  const ItemData* item = ItemManager::Find(ItemInvenType::Inventory, entry);
  return item ? item->Number : 0;
}

}  // namespace

void ItemSplitPopup::InitItemSplitPopup(ItemHandle itemData) {
  currentItem = itemData;
  const ItemData* entry = ItemManager::Find(ItemInvenType::Inventory, currentItem);
  if (!entry) {
    engine::Log::Error("Split: the entry is not in the bag; the window closes");
    CloseSilently();
    return;
  }
  if (auto* tile = itemSlotItem.get())
    tile->InitItemSlotItem(entry->Id, entry->Enchant, entry->Number, entry->BrokenLevel > 0, false, false, false);
  UpdateUI();
}

void ItemSplitPopup::UpdateUI() {
  if (auto* text = splitNumberText.get()) text->text = std::to_string(splitNumber);
}

void ItemSplitPopup::ClickAddCount(int count) {
  AudioManager::Play(SFX::Select);
  // One unit has to stay behind. For a stack of 5 most is 4, so +10 from 0 gives 4; for a missing
  // entry it is -1 and the count is left alone. If the stack shrinks, a count already above most
  // isn't lowered here; ClickSplit refuses it.
  const std::int64_t most = static_cast<std::int64_t>(UnitsOf(currentItem)) - 1;
  if (splitNumber < most)
    splitNumber = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(splitNumber) + count, most));
  UpdateUI();
}

void ItemSplitPopup::ClickSubtractCount(int count) {
  AudioManager::Play(SFX::Select);
  // From 4, -10 gives max(-6, 1) = 1. An untouched 0 fails the test and stays 0.
  if (splitNumber > 1)
    splitNumber = static_cast<int>(std::max<std::int64_t>(static_cast<std::int64_t>(splitNumber) - count, 1));
  UpdateUI();
}

void ItemSplitPopup::ClickSplit() {
  AudioManager::Play(SFX::Select);
  // Nothing chosen yet: the window stays open for another try.
  if (splitNumber <= 0) return;
  DatabaseManager* db = DatabaseManager::instance();
  const ItemData* entry = ItemManager::Find(ItemInvenType::Inventory, currentItem);
  // The stack may have shrunk while the window was up (auto-use): a split of
  // all its units or more would erase it and create the rest from nothing.
  if (!db || !entry || splitNumber > entry->Number - 1) {
    engine::Log::Warning("Split of {} units refused: the entry holds {} now", splitNumber, entry ? entry->Number : 0);
    CloseSilently();
    return;
  }
  // Copied first because RemoveItem changes the stack behind entry; from here on only the copy is
  // read. Splitting 4 from 5 leaves 1 there and appends an entry of 4 with the same attributes.
  const ItemData source = *entry;
  ItemManager::Instance()->RemoveItem(currentItem, splitNumber);
  db->userData.inventoryData.push_back(ItemData{source.Id, splitNumber, source.Enchant, source.EquipSlot,
                                                source.BrokenLevel, source.Rune, source.RuneUpgrade});
  // The removal above recounted quests and weighed the bag while the units
  // were out; with them back both are counted again before the save.
  QuestManager::Instance()->CheckCollectItemQuest();
  db->SaveUserData();
  if (MainScene* scene = MainScene::instance()) scene->HeavyBuff();
  if (auto* panel = engine::FindObjectOfType<InventoryUI>()) {
    panel->RefreshShownList();
    panel->UpdateUI();
  }
  CloseSilently();
}

engine::GameObject* BuildItemSplitPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("ItemSplitPopup", parent, {280, 170});
  auto* popup = f.root->AddComponent<ItemSplitPopup>();
  auto* w = f.window->transform();
  item_popups::Title(w, "ItemSplitPopup_Title");
  popup->itemSlotItem = item_popups::Tile(w, "ItemSlot", {{0.5f, 1}, {0, -30}, {40, 40}});
  auto* number = widgets::PlainLabel(w, "0", {{0.5f, 1}, {0, -78}, {60, 16}}, engine::TextAnchor::MiddleCenter);
  number->gameObject()->name = "SplitNumber";
  popup->splitNumberText = number;
  // The steps of the count buttons.
  struct Step {
    const char* name;
    const char* caption;
    float x;
    int count;
  };
  for (const Step& s : {Step{"Subtract10", "-10", -108, -10}, Step{"Subtract1", "-1", -64, -1},
                        Step{"Add1", "+1", 64, 1}, Step{"Add10", "+10", 108, 10}}) {
    auto* b = widgets::PlainButton(w, s.caption, {{0.5f, 1}, {s.x, -86}, {40, 22}});
    b->gameObject()->name = s.name;
    // Copied because s refers to a Step that is gone once the loop ends, while the handler runs
    // later. Subtract10 holds -10 and passes 10, as ClickSubtractCount expects a positive amount.
    const int count = s.count;
    if (count > 0)
      b->onClick.Connect(popup, [popup, count] { popup->ClickAddCount(count); });
    else
      b->onClick.Connect(popup, [popup, count] { popup->ClickSubtractCount(-count); });
  }
  item_popups::BottomButton(w, "SplitButton", "Split", -54, popup, &ItemSplitPopup::ClickSplit);
  item_popups::BottomButton(w, "CloseButton", "Cancel", 54, popup, &ItemSplitPopup::ClosePopup,
                            widgets::ButtonStyle::Warning);
  return f.root;
}
