/*
 * Fills one line of the acquisition log and removes it after its lifetime. UIManager creates the
 * line and calls one Init method, which stores the values; Show then passes them to the label's
 * string binding.
 */
#include "ui/hud/log_list_item.h"

#include "data/database_manager.h"
#include "data/localization_manager.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/locale/localized_string.h"

using platform::l10n::LocalizedStringBinding;

void LogListItem::Start() { engine::Destroy(gameObject(), kLifetime); }

void LogListItem::InitItemLogListItem(int newItemId, int newItemNumber) {
  const ItemEntity* row = nullptr;
  if (DatabaseManager* db = DatabaseManager::instance()) row = FindById(db->Items.Entities, newItemId);
  // Without a row the name stays empty, but the line still appears with its amount.
  if (row)
    itemName = LocalizationManager::Instance()->GetLocalizedString("ItemName", row->StringId);
  else
    engine::Log::Error("Log line: item {} has no Items row", newItemId);
  value = newItemNumber;
  Show("Log_Get_Item");
}

void LogListItem::InitGoldLogListItem(int newValue) {
  value = newValue;
  Show("Log_Get_Gold");
}

void LogListItem::InitGemLogListItem(int newValue) {
  value = newValue;
  Show("Log_Get_Gem");
}

void LogListItem::Show(const char* key) {
  auto* label = logText.get();
  auto* binding = label ? label->GetComponent<LocalizedStringBinding>() : nullptr;
  if (!binding) {
    engine::Log::Error("A log line has no bound label; cannot show {}", key);
    return;
  }
  // The arguments go in before the key, so the new text is not built from old values.
  binding->SetArguments({{"itemName", itemName}, {"value", value}});
  binding->SetEntry(key);
}
