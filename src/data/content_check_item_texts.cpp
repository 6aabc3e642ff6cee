#include <string>

#include "data/content_check.h"

// The texts the bag screens look up by a key made from a row: the kind line
// ("Item_Type_" + Type), the description sentence of an item that shows one,
// the name of each rune word's effect, and the screens' own captions.
void CheckItemScreenTexts(const MasterTables& tables, const HasText& has, std::vector<std::string>& problems) {
  const std::string general = "LocalizationStringTable";
  auto need = [&](const std::string& where, const std::string& key) {
    if (!has(general, key)) problems.push_back(where + ": no text " + key + " in string table " + general);
  };
  const auto& items = tables.Items.Entities;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string row = "Items row " + std::to_string(i);
    need(row + " column Type", "Item_Type_" + items[i].Type);
    if (items[i].Description) need(row + " column Description", items[i].StringId);
  }
  const auto& runes = tables.RuneWords.Entities;
  for (size_t i = 0; i < runes.size(); ++i)
    need("RuneWords row " + std::to_string(i) + " column RuneWordEffectType", runes[i].RuneWordEffectType);
  for (const char* key : {"Equip", "Unequip", "Use", "Register", "Cancel", "Unregister", "Remove", "Split", "Tab_All",
                          "Attack", "Level", "Stat_Detail", "Class_Sword", "InventoryUI_Title",
                          "ItemRewardPopup_Title", "MultiItemRewardPopup_Title", "ItemSplitPopup_Title",
                          "Inventory_Extend", "Warehouse_Extend", "Try_Inventory_Extend", "Try_Warehouse_Extend"})
    need("The bag screens", key);
}
