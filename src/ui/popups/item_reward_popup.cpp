/*
 * Builds and fills two reward windows, one for a single item and one with a scrolling row per
 * item. Each window's Init writes into widgets made by the matching Build function, so the build
 * comes first. For several items the Init also creates the rows from a template path and passes
 * each its ItemData. No item is granted here; the windows display what they are handed.
 */
#include "ui/popups/item_reward_popup.h"

#include "engine/log.h"
#include "engine/ui/ui.h"
#include "ui/popups/item_popup_layout.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/scroll_list.h"

// Enchant precedes number here, the reverse of ItemInfoPopup's loose-value Init; both are int, so
// swapped arguments compile.
void ItemRewardPopup::InitItemRewardPopup(int itemId, int itemEnchant, int itemNumber) {
  if (auto* tile = item.get()) tile->InitItemSlotItem(itemId, itemEnchant, itemNumber, false, false, false, false);
  ShowItemTitle(itemNameText.get(), itemId, itemEnchant);
}

void MultiItemRewardListItem::InitMultiItemRewardListItem(const ItemData& itemData) {
  if (auto* tile = itemSlotItem.get())
    tile->InitItemSlotItem(itemData.Id, itemData.Enchant, itemData.Number, false, false, false, false);
  ShowItemTitle(itemNameText.get(), itemData.Id, itemData.Enchant);
}

void MultiItemRewardPopup::InitMultiItemRewardPopup(const std::vector<ItemData>& itemDatas) {
  auto* parent = contents.get();
  if (!parent) return;
  // Rows are added without clearing earlier ones, so a second call would append to the list.
  for (const ItemData& data : itemDatas) {
    auto* row =
        widgets::Make<MultiItemRewardListItem>(multiItemRewardListItem, parent->transform(), "MultiItemRewardListItem");
    // A row that can't be made ends the loop, as the remaining ones use the same template; rows
    // already added stay.
    if (!row) return;
    row->InitMultiItemRewardListItem(data);
  }
}

engine::GameObject* BuildItemRewardPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("ItemRewardPopup", parent, {240, 150});
  auto* popup = f.root->AddComponent<ItemRewardPopup>();
  auto* w = f.window->transform();
  item_popups::Title(w, "ItemRewardPopup_Title");
  // The closing button comes first: it is the window's first button.
  item_popups::BottomButton(w, "CloseButton", "Confirm", 0, popup, &ItemRewardPopup::ClosePopup);
  popup->item = item_popups::Tile(w, "Item", {{0.5f, 1}, {0, -36}, {40, 40}});
  popup->itemNameText = item_popups::NameLabel(w, {{0.5f, 1}, {0, -86}, {220, 16}}, engine::TextAnchor::MiddleCenter);
  return f.root;
}

engine::GameObject* BuildMultiItemRewardListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("MultiItemRewardListItem", parent);
  engine::RectOf(go)->sizeDelta = {260, 44};
  auto* row = go->AddComponent<MultiItemRewardListItem>();
  row->itemSlotItem = item_popups::Tile(go->transform(), "Item", {{0, 0.5f}, {4, 0}, {40, 40}});
  row->itemNameText =
      item_popups::NameLabel(go->transform(), {{0, 0.5f}, {52, 0}, {204, 16}}, engine::TextAnchor::MiddleLeft);
  return go;
}

engine::GameObject* BuildMultiItemRewardPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("MultiItemRewardPopup", parent, {300, 276});
  auto* popup = f.root->AddComponent<MultiItemRewardPopup>();
  auto* w = f.window->transform();
  item_popups::Title(w, "MultiItemRewardPopup_Title");
  widgets::ScrollListLayout layout;
  // Matches the row's own sizeDelta in BuildMultiItemRewardListItem; change both together. Four
  // rows take 4 x 44 plus 3 x 2, 182 in all, within the list height of 190.
  layout.cellSize = {260, 44};
  layout.spacing = {0, 2};
  layout.padding = {4, 4, 2, 2};
  auto* list = widgets::CreateScrollList(w, "Contents", {{0.5f, 1}, {0, -30}, {276, 190}}, layout);
  popup->contents = list->content->gameObject();
  item_popups::BottomButton(w, "CloseButton", "Confirm", 0, popup, &MultiItemRewardPopup::ClickClose);
  return f.root;
}
