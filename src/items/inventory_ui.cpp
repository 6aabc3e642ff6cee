#include "items/inventory_ui.h"

#include "engine/ui/ui.h"

// Filled in below: the list, the counters, the sheet, the detail and its actions.
void InventoryUI::OnEnable() {}
void InventoryUI::Start() {}
void InventoryUI::ClickTab(int) {}
void InventoryUI::ClickSlot(int) {}
void InventoryUI::ClickEquipSlot(int) {}
void InventoryUI::ClickClose() {}
void InventoryUI::ClickItemInfoClose() {}
void InventoryUI::ClickMoreStatInfo() {}
void InventoryUI::ClickExtendInventory() {}
void InventoryUI::ExtendByGold() {}
void InventoryUI::ExtendByGem() {}
void InventoryUI::ExtendSlot() {}
void InventoryUI::UpdateUI() {}
void InventoryUI::UpdateCharacterInfo() {}
void InventoryUI::UpdateItemInfo() {}
void InventoryUI::ShowItemButton(ItemButtonType) {}
ItemButtonType InventoryUI::GetItemButtonType(const ItemData&) { return ItemButtonType::None; }
void InventoryUI::ClickEquip() {}
void InventoryUI::ClickUnequip() {}
void InventoryUI::ClickUse() {}
void InventoryUI::ClickRegist() {}
void InventoryUI::ClickCancel() {}
void InventoryUI::ClickQuickSlot(int) {}
void InventoryUI::ClickUnregist() {}
void InventoryUI::ClickRemoveItem() {}
void InventoryUI::ClickSpliteItem() {}
void InventoryUI::RemoveItem(ItemHandle) {}
void InventoryUI::UpdateQuickslotUI() {}
ItemSlotItem* InventoryUI::tile(int index) const {
  return index >= 0 && index < tileCount() ? tiles_[index].get() : nullptr;
}
void InventoryUI::AddTiles(int) {}

engine::GameObject* BuildInventoryUI(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("InventoryUI", parent);
  go->AddComponent<InventoryUI>();
  return go;
}
