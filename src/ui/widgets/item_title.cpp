/*
 * Makes an item's display name with its tier colour and writes it into a label. ItemTitleOf does
 * the lookup and touches no label; ShowItemTitle applies its result.
 */
#include "ui/widgets/item_title.h"

#include "data/database_manager.h"
#include "data/localization_manager.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "ui/hud/ui_manager.h"
#include "ui/item_lookup.h"

ItemTitle ItemTitleOf(int itemId, int enchant) {
  ItemTitle title;
  const ItemEntity* row = ItemRowOf(itemId);
  if (!row) {
    engine::Log::Error("Item {} has no Items row; its name is left blank", itemId);
    // The title is still at its defaults, so ShowItemTitle clears a reused label and turns it
    // white.
    return title;
  }
  // A tier text that does not parse counts as Normal.
  const Tier tier = ParseEnum<Tier>(row->Tier).value_or(Tier::Normal);
  if (UIManager* ui = UIManager::instance()) title.color = ui->tierColor[static_cast<size_t>(tier)];
  title.text = LocalizationManager::Instance()->GetLocalizedString(kItemNameTable, row->StringId);
  if (enchant > 0) title.text = "+" + std::to_string(enchant) + " " + title.text;
  return title;
}

void ShowItemTitle(engine::Text* label, int itemId, int enchant) {
  if (!label) return;
  ItemTitle title = ItemTitleOf(itemId, enchant);
  label->text = std::move(title.text);
  label->color = title.color;
}
