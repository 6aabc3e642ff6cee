#pragma once

namespace engine {
class World;
}  // namespace engine

// Registers the item widgets (ItemSlotItem, OptionListItem, ItemListItem,
// MultiItemRewardListItem, QuickSlotItem, QuickSlotUI under "Prefabs/UI/")
// and the item windows with the world's popup registry: ItemInfoPopup (both
// forms), ItemRewardPopup, MultiItemRewardPopup, ItemSplitPopup and
// InventoryExtendPopup.
void RegisterItemUiTemplates(engine::World& world);
