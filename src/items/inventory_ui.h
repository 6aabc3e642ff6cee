#pragma once
#include <string>
#include <vector>

#include "data/enum_names.h"
#include "data/item_handle.h"
#include "data/save_records.h"
#include "engine/game_object.h"
#include "ui/popup_window.h"
#include "ui/quick_slot_ui.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/option_list_item.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

QM_ENUM(InvetoryTab, All, Gear, Etc);

// The bag screen: a grid of item tiles under three filter tabs, the weight
// and entry counters, the purchase of more entries, the character sheet with
// the eleven equipment tiles, and the detail of the selected entry with its
// actions (equip, unequip, use, quick-slot registration, removal, split).
// The shown list is ItemManager.curItemData: the bag itself on the All tab, a
// list of entry handles on Gear and Etc; a position is resolved when an
// action runs.
class InventoryUI : public PopupWindow {
 public:
  static constexpr const char* kTemplateName = "InventoryUI";  // under "Prefabs/UI/Panels/"

  engine::Ref<engine::GameObject> characterInfo;
  engine::Ref<engine::GameObject> itemInfo;
  engine::Ref<engine::Image> characterInfoImage;
  engine::Ref<engine::Image> itemInfoImage;
  engine::Ref<engine::GameObject> contents;
  std::string inventorySlotItem = ItemSlotItem::kTemplate;
  int selectTab = 0;
  int selectItem = -1;
  std::vector<engine::Ref<engine::GameObject>> tabFocus;
  std::vector<engine::Ref<engine::GameObject>> tabIcon;
  engine::Ref<engine::Text> weight;
  engine::Ref<engine::Text> count;
  engine::Ref<engine::GameObject> quickSlot;
  std::string quickSlotItem = QuickSlotItem::kTemplate;
  engine::Ref<ItemSlotItem> selectItemSlot;
  engine::Ref<engine::Text> itemTypeText;  // bound to "LocalizationStringTable"
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::GameObject> itemRemoveButton;
  engine::Ref<engine::GameObject> itemSpliteButton;
  engine::Ref<engine::GameObject> itemOptionContents;
  std::string itemOptionItem = OptionListItem::kTemplate;
  std::vector<engine::Ref<engine::GameObject>> itemButtons;  // indexed by ItemButtonType
  engine::Ref<engine::Image> characterImage;
  engine::Ref<engine::Text> roleName;  // bound to "LocalizationStringTable"
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> expText;
  engine::Ref<engine::Slider> expBar;
  engine::Ref<engine::Text> attackValue;
  engine::Ref<engine::Text> defenceValue;
  engine::Ref<engine::Text> strValue;
  engine::Ref<engine::Text> dexValue;
  engine::Ref<engine::Text> intValue;
  engine::Ref<engine::Text> conValue;
  engine::Ref<engine::Text> wisValue;
  engine::Ref<engine::Text> attackSpeedValue;
  engine::Ref<engine::Text> moveSpeedValue;
  engine::Ref<engine::Text> criticalRateValue;
  engine::Ref<engine::Text> criticalDamageValue;
  engine::Ref<engine::Text> carableWeightValue;
  std::vector<engine::Ref<ItemSlotItem>> equipSlots;  // one per EquipSlot value

  void OnEnable() override;
  void Start() override;

  // ---- the list, tabs, counters and sheet ----
  void ClickTab(int index);
  void ClickSlot(int index);
  void ClickEquipSlot(int index);
  void ClickClose();
  void ClickItemInfoClose();
  void ClickMoreStatInfo();
  void ClickExtendInventory();
  void ExtendByGold();
  void ExtendByGem();
  void ExtendSlot();
  void UpdateUI();
  void UpdateCharacterInfo();

  // ---- the selected entry ----
  void UpdateItemInfo();
  void ShowItemButton(ItemButtonType buttonType);
  ItemButtonType GetItemButtonType(const ItemData& curItem);
  void ClickEquip();
  void ClickUnequip();
  void ClickUse();
  void ClickRegist();
  void ClickCancel();
  void ClickQuickSlot(int index);
  void ClickUnregist();
  void ClickRemoveItem();
  void ClickSpliteItem();
  // The removal confirmed: every unit the entry holds now.
  void RemoveItem(ItemHandle entry);
  void UpdateQuickslotUI();
  // After a use or a split: the Gear and Etc tabs list the bag anew; the tab
  // stays, and the selection while it still names a position of the list.
  void RefreshShownList();

  // Built at the first run (empty before).
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  ItemSlotItem* tile(int index) const;
  const std::vector<engine::Ref<QuickSlotItem>>& quickSlotItems() const { return quickSlotItems_; }
  const std::vector<engine::Ref<OptionListItem>>& optionRows() const { return optionRows_; }

 private:
  void AddTiles(int howMany);
  bool activated_ = false;
  bool built_ = false;
  std::vector<engine::Ref<ItemSlotItem>> tiles_;
  std::vector<engine::Ref<QuickSlotItem>> quickSlotItems_;
  std::vector<engine::Ref<OptionListItem>> optionRows_;
};

// The panel template (registered by RegisterItemTemplates).
engine::GameObject* BuildInventoryUI(engine::Transform* parent);
