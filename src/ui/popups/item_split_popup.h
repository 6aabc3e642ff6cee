#pragma once
#include "data/item_handle.h"
#include "ui/popup_window.h"

namespace engine {
class Text;
}  // namespace engine
class ItemSlotItem;

// Splits units off a bag stack into a new entry at the end of the bag. The
// entry is held by its handle and read again on every tap, so a stack that
// shrank while the window was up (auto-use) is split within what it holds.
class ItemSplitPopup : public PopupWindow {
 public:
  engine::Ref<ItemSlotItem> itemSlotItem;
  engine::Ref<engine::Text> splitNumberText;

  void InitItemSplitPopup(ItemHandle itemData);
  void UpdateUI();
  void ClickAddCount(int count);
  void ClickSubtractCount(int count);
  void ClickSplit();
  void ClosePopup() { Close(); }

  int splitCount() const { return splitNumber; }

 private:
  ItemHandle currentItem;
  int splitNumber = 0;
};

engine::GameObject* BuildItemSplitPopup(engine::Transform* parent);
