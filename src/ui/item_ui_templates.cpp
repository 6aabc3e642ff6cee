/*
 * Binds the item widgets and item windows to the names they are later created by. Widgets go
 * straight to the world's template table, while windows go through the popup registry, which also
 * keeps an initialiser per slot. It has to run before the first of these windows is opened,
 * because PopupManager refuses one whose template or initialiser is not registered.
 */
#include "ui/item_ui_templates.h"

#include "engine/log.h"
#include "engine/world.h"
#include "ui/popup_manager.h"
#include "ui/popups/inventory_extend_popup.h"
#include "ui/popups/item_info_popup.h"
#include "ui/popups/item_reward_popup.h"
#include "ui/popups/item_split_popup.h"
#include "ui/quick_slot_ui.h"
#include "ui/widgets/item_list_item.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/option_list_item.h"

void RegisterItemUiTemplates(engine::World& world) {
  world.RegisterTemplate(ItemSlotItem::kTemplate, BuildItemSlotItem);
  world.RegisterTemplate(OptionListItem::kTemplate, BuildOptionListItem);
  world.RegisterTemplate(ItemListItem::kTemplate, BuildItemListItem);
  world.RegisterTemplate(MultiItemRewardListItem::kTemplate, BuildMultiItemRewardListItem);
  world.RegisterTemplate(QuickSlotItem::kTemplate, BuildQuickSlotItem);
  world.RegisterTemplate(QuickSlotUI::kTemplate, BuildQuickSlotUI);

  auto& popups = PopupRegistry::Of(world);
  popups.Register(popup_slots::ItemInfo, BuildItemInfoPopup,
                  static_cast<void (ItemInfoPopup::*)(int, int, int)>(&ItemInfoPopup::InitItemInfoPopup));
  // The builder is empty because the registration above already supplied the template both slots
  // share. Their parameter types differ, so each has its own registry key and neither replaces the
  // other.
  popups.Register(popup_slots::ItemInfoAt, {},
                  static_cast<void (ItemInfoPopup::*)(ItemInvenType, int)>(&ItemInfoPopup::InitItemInfoPopup));
  popups.Register(popup_slots::ItemReward, BuildItemRewardPopup, &ItemRewardPopup::InitItemRewardPopup);
  popups.Register(popup_slots::MultiItemReward, BuildMultiItemRewardPopup,
                  &MultiItemRewardPopup::InitMultiItemRewardPopup);
  popups.Register(popup_slots::ItemSplit, BuildItemSplitPopup, &ItemSplitPopup::InitItemSplitPopup);
  // A function initialiser gets no component check from the registry, so this one makes its own.
  // Gem comes before gold, and both have the same type, so swapping them would still compile.
  popups.Register(popup_slots::InventoryExtend, BuildInventoryExtendPopup,
                  [](engine::GameObject& window, ItemInvenType invenType, PopupAction useGem, PopupAction useGold) {
                    auto* popup = window.GetComponent<InventoryExtendPopup>();
                    if (!popup) {
                      engine::Log::Error("The template InventoryExtendPopup has no InventoryExtendPopup component");
                      engine::Destroy(&window);
                      return;
                    }
                    popup->InitInventoryExtendPopup(invenType);
                    popup->AddUseGemListener(std::move(useGem));
                    popup->AddUseGoldListener(std::move(useGold));
                  });
}
