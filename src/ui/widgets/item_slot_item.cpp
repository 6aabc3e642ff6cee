#include "ui/widgets/item_slot_item.h"

#include "engine/ui/ui.h"

// Filled in below: the tile drawing and its template.
void ItemSlotItem::InitItemSlotItem(int, int, int, bool, bool, bool, bool) {}

engine::GameObject* BuildItemSlotItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemSlotItem", parent);
  engine::RectOf(go)->sizeDelta = {32, 32};
  go->AddComponent<engine::Image>();
  auto* tile = go->AddComponent<ItemSlotItem>();
  tile->button = go->AddComponent<engine::Button>();
  return go;
}
