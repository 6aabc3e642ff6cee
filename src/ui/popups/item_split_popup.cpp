#include "ui/popups/item_split_popup.h"

#include "engine/ui/ui.h"

// Filled in below: the split and the template.
void ItemSplitPopup::InitItemSplitPopup(ItemHandle) {}
void ItemSplitPopup::UpdateUI() {}
void ItemSplitPopup::ClickAddCount(int) {}
void ItemSplitPopup::ClickSubtractCount(int) {}
void ItemSplitPopup::ClickSplit() {}

engine::GameObject* BuildItemSplitPopup(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemSplitPopup", parent);
  go->AddComponent<ItemSplitPopup>();
  return go;
}
