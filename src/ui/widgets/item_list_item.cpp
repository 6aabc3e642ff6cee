#include "ui/widgets/item_list_item.h"

#include "engine/ui/ui.h"

// Filled in below: the row drawing and its template.
void ItemListItem::InitItemListItem(const std::string&, int, int, int, bool) {}

engine::GameObject* BuildItemListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemListItem", parent);
  go->AddComponent<ItemListItem>();
  return go;
}
