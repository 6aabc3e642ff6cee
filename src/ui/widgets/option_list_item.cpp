#include "ui/widgets/option_list_item.h"

#include "engine/ui/ui.h"

// Filled in below: the row drawing and its template.
void OptionListItem::InitOptionItem(OptionType, const std::string&, int) {}

engine::GameObject* BuildOptionListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("OptionListItem", parent);
  go->AddComponent<OptionListItem>();
  return go;
}
