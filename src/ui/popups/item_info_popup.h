#pragma once
#include <string>
#include <vector>

#include "data/enums.h"
#include "ui/popup_window.h"
#include "ui/widgets/option_list_item.h"

namespace engine {
class Text;
}  // namespace engine
class ItemSlotItem;

// The details of an item kind (a shop or craft list, a reward preview) or of
// an owned bag or warehouse entry. It only shows.
class ItemInfoPopup : public PopupWindow {
 public:
  engine::Ref<ItemSlotItem> selectItemSlot;
  engine::Ref<engine::Text> itemTypeText;  // bound to "LocalizationStringTable"
  engine::Ref<engine::Text> itemNameText;  // bound to "ItemName"
  engine::Ref<engine::GameObject> itemOptionContents;
  std::string itemOptionItem = OptionListItem::kTemplate;

  // An item kind: one unit's weight, no broken mark, no enchant prefix.
  void InitItemInfoPopup(int itemId, int itemNumber, int itemEnchant);
  // The owned entry at `index`; an index outside the list is logged and closes.
  void InitItemInfoPopup(ItemInvenType invenType, int index);
  void ClosePopup() { Close(); }
};

engine::GameObject* BuildItemInfoPopup(engine::Transform* parent);
