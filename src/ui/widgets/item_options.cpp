#include "ui/widgets/item_options.h"

#include "ui/widgets/option_list_item.h"

// Filled in below: the option table.
std::vector<std::optional<ItemOptionRow>> ItemOptionRows(const ItemEntity&, const ItemData&, const ItemOptionRules&) {
  return std::vector<std::optional<ItemOptionRow>>(EnumCount<OptionType>());
}

std::vector<engine::Ref<OptionListItem>> CreateOptionRows(engine::Transform*, const std::string&) { return {}; }

void ShowItemOptions(const std::vector<engine::Ref<OptionListItem>>&,
                     const std::vector<std::optional<ItemOptionRow>>&) {}
