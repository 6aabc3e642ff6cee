#pragma once
#include <string>
#include <vector>

#include "data/save_records.h"
#include "ui/popup_window.h"
#include "ui/widgets/item_title.h"

namespace engine {
class Text;
}  // namespace engine
class ItemSlotItem;

// One item received (a box, a one-item package, a quest or mission reward, a fusion).
class ItemRewardPopup : public PopupWindow {
 public:
  engine::Ref<ItemSlotItem> item;
  engine::Ref<engine::Text> itemNameText;

  void InitItemRewardPopup(int itemId, int itemEnchant, int itemNumber);
  void ClosePopup() { Close(); }
};

// One row of the several-rewards popup.
class MultiItemRewardListItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/MultiItemRewardListItem";

  engine::Ref<ItemSlotItem> itemSlotItem;
  engine::Ref<engine::Text> itemNameText;

  void InitMultiItemRewardListItem(const ItemData& itemData);
};

// Several items received at once (a package of two or more), one row each.
class MultiItemRewardPopup : public PopupWindow {
 public:
  engine::Ref<engine::GameObject> contents;
  std::string multiItemRewardListItem = MultiItemRewardListItem::kTemplate;

  void InitMultiItemRewardPopup(const std::vector<ItemData>& itemDatas);
  void ClickClose() { Close(); }
};

engine::GameObject* BuildItemRewardPopup(engine::Transform* parent);
engine::GameObject* BuildMultiItemRewardPopup(engine::Transform* parent);
engine::GameObject* BuildMultiItemRewardListItem(engine::Transform* parent);
