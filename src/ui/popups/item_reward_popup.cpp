#include "ui/popups/item_reward_popup.h"

#include "engine/ui/ui.h"

// Filled in below: the two reward windows, their row and the templates.
void ItemRewardPopup::InitItemRewardPopup(int, int, int) {}
void MultiItemRewardListItem::InitMultiItemRewardListItem(const ItemData&) {}
void MultiItemRewardPopup::InitMultiItemRewardPopup(const std::vector<ItemData>&) {}
ItemTitle ItemTitleOf(int, int) { return {}; }

engine::GameObject* BuildItemRewardPopup(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemRewardPopup", parent);
  go->AddComponent<ItemRewardPopup>();
  return go;
}

engine::GameObject* BuildMultiItemRewardPopup(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("MultiItemRewardPopup", parent);
  go->AddComponent<MultiItemRewardPopup>();
  return go;
}

engine::GameObject* BuildMultiItemRewardListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("MultiItemRewardListItem", parent);
  go->AddComponent<MultiItemRewardListItem>();
  return go;
}
