/*
 * Shows an item's tile, type, name and options, through two Init overloads that differ in their
 * source. One takes loose values for an item kind, the other reads an owned entry out of the user
 * data by index. Both need the item's Items row and close the window silently when it can't be
 * found. BuildItemInfoPopup makes the widgets they fill, so it comes first.
 */
#include "ui/popups/item_info_popup.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "platform/locale/localized_string.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_lookup.h"
#include "ui/popups/item_popup_layout.h"
#include "ui/widgets/item_options.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/item_title.h"
#include "ui/widgets/scroll_list.h"

namespace {

// Logs the missing row; closing the window is left to the caller.
const ItemEntity* RowOf(int itemId) {
  const ItemEntity* row = ItemRowOf(itemId);
  if (!row) engine::Log::Error("Item information: item {} has no Items row", itemId);
  return row;
}

}  // namespace

void ItemInfoPopup::InitItemInfoPopup(int itemId, int itemNumber, int itemEnchant) {
  const ItemEntity* row = RowOf(itemId);
  if (!row) {
    CloseSilently();
    return;
  }
  // Number comes before enchant in this method's parameters, but after it in InitItemSlotItem.
  // Both are int, so a swap would compile unnoticed.
  if (auto* tile = selectItemSlot.get())
    tile->InitItemSlotItem(itemId, itemEnchant, itemNumber, false, false, false, false);
  if (auto* type = itemTypeText.get()) widgets::SetLabelKey(type, "Item_Type_" + row->Type);
  if (auto* name = itemNameText.get()) {
    // The label's own table holds the item names: the binding writes the name.
    name->color = ItemTitleOf(itemId, 0).color;
    widgets::SetLabelKey(name, row->StringId);
  }
  // The option builder takes an ItemData, so a temporary one carries the three given values; the
  // fields not set here keep their defaults.
  ItemData kind;
  kind.Id = itemId;
  kind.Number = itemNumber;
  kind.Enchant = itemEnchant;
  ItemOptionRules rules = ItemOptionRules::InfoPopup();
  rules.weightOfOneUnit = true;
  if (auto* parent = itemOptionContents.get())
    ShowItemOptions(CreateOptionRows(parent->transform(), itemOptionItem), ItemOptionRows(*row, kind, rules));
}

void ItemInfoPopup::InitItemInfoPopup(ItemInvenType invenType, int index) {
  DatabaseManager* db = DatabaseManager::instance();
  const std::vector<ItemData>* list = nullptr;
  // A type other than Warehouse reads the bag.
  if (db) list = invenType == ItemInvenType::Warehouse ? &db->userData.warehouseData : &db->userData.inventoryData;
  // A missing database leaves list null and ends here too. With 3 entries the indexes 0 to 2 pass
  // and 3 is refused; an empty list refuses every index.
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) {
    engine::Log::Error("Item information: the {} has no entry {}; the window closes", EnumName(invenType), index);
    CloseSilently();
    return;
  }
  const ItemData entry = (*list)[static_cast<size_t>(index)];
  const ItemEntity* row = RowOf(entry.Id);
  if (!row) {
    CloseSilently();
    return;
  }
  if (auto* tile = selectItemSlot.get())
    tile->InitItemSlotItem(entry.Id, entry.Enchant, entry.Number, entry.BrokenLevel > 0, false, false, false);
  if (auto* type = itemTypeText.get()) widgets::SetLabelKey(type, "Item_Type_" + row->Type);
  if (auto* name = itemNameText.get()) {
    // Without its key the binding keeps its hands off the "+N name" written here.
    if (auto* binding = name->GetComponent<platform::l10n::LocalizedStringBinding>()) binding->SetEntry("");
    ShowItemTitle(name, entry.Id, entry.Enchant);
  }
  if (auto* parent = itemOptionContents.get())
    ShowItemOptions(CreateOptionRows(parent->transform(), itemOptionItem),
                    ItemOptionRows(*row, entry, ItemOptionRules::InfoPopup()));
}

engine::GameObject* BuildItemInfoPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("ItemInfoPopup", parent, {320, 290});
  auto* popup = f.root->AddComponent<ItemInfoPopup>();
  auto* w = f.window->transform();
  popup->selectItemSlot = item_popups::Tile(w, "ItemSlot", {{0, 1}, {12, -12}, {40, 40}});
  auto* type = widgets::PlacedLabel(w, "ItemType", "", {{0, 1}, {60, -14}, {248, 16}}, engine::TextAnchor::MiddleLeft,
                                    16, {0.7f, 0.72f, 0.8f, 1});
  type->wrap = false;
  popup->itemTypeText = type;
  popup->itemNameText = item_popups::NameLabel(w, {{0, 1}, {60, -34}, {248, 16}}, engine::TextAnchor::MiddleLeft);
  widgets::ScrollListLayout layout;
  layout.fitRows = true;
  layout.spacing = {0, 1};
  layout.padding = {4, 4, 2, 2};
  auto* options = widgets::CreateScrollList(w, "Options", {{0.5f, 1}, {0, -60}, {296, 180}}, layout);
  // Init parents the option rows to the scrolling content, not to the list's outer object.
  popup->itemOptionContents = options->content->gameObject();
  item_popups::BottomButton(w, "CloseButton", "Confirm", 0, popup, &ItemInfoPopup::ClosePopup);
  return f.root;
}
