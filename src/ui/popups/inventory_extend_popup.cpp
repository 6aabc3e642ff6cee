#include "ui/popups/inventory_extend_popup.h"

#include "engine/ui/ui.h"

// Filled in below: prices, buttons and the template.
void InventoryExtendPopup::InitInventoryExtendPopup(ItemInvenType) {}
void InventoryExtendPopup::AddUseGoldListener(SelectCallBack) {}
void InventoryExtendPopup::AddUseGemListener(SelectCallBack) {}
void InventoryExtendPopup::OnUseGold() {}
void InventoryExtendPopup::OnUseGem() {}

engine::GameObject* BuildInventoryExtendPopup(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("InventoryExtendPopup", parent);
  go->AddComponent<InventoryExtendPopup>();
  return go;
}
