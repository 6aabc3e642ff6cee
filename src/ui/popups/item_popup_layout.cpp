/*
 * Creates the item windows' shared pieces, placing each under the parent it is given and returning
 * it for the caller to keep.
 */
#include "ui/popups/item_popup_layout.h"

#include "platform/locale/localized_string.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/item_title.h"
#include "ui/widgets/window_frame.h"

namespace item_popups {

engine::Text* Title(engine::Transform* window, const std::string& key) {
  auto* t = widgets::PlacedLabel(window, "Title", key, {{0.5f, 1}, {0, -8}, {260, 16}},
                                 engine::TextAnchor::MiddleCenter, 16, {1, 0.86f, 0.45f, 1});
  // With the pivot at the top centre, the -8 offset is the gap above the title.
  engine::RectOf(t)->pivot = {0.5f, 1};
  return t;
}

ItemSlotItem* Tile(engine::Transform* parent, const std::string& name, const widgets::Placement& at) {
  engine::GameObject* go = BuildItemSlotItem(parent);
  go->name = name;
  widgets::Place(engine::RectOf(go), at);
  return go->GetComponent<ItemSlotItem>();
}

engine::Text* NameLabel(engine::Transform* parent, const widgets::Placement& at, engine::TextAnchor align) {
  engine::Text* t = widgets::CreateLocalizedLabel("ItemName", parent, "");
  widgets::Place(t, at);
  t->alignment = align;
  t->wrap = false;
  // The entry is empty here; a StringId set later is looked up in the item-name table chosen by
  // this line.
  if (auto* binding = t->GetComponent<platform::l10n::LocalizedStringBinding>()) binding->SetTable(kItemNameTable);
  return t;
}

}  // namespace item_popups
