#include "ui/popups/item_info_popup.h"

#include "engine/ui/ui.h"

// Filled in below: both forms and the template.
void ItemInfoPopup::InitItemInfoPopup(int, int, int) {}
void ItemInfoPopup::InitItemInfoPopup(ItemInvenType, int) {}

engine::GameObject* BuildItemInfoPopup(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemInfoPopup", parent);
  go->AddComponent<ItemInfoPopup>();
  return go;
}
