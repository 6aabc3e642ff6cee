#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/save_records.h"
#include "data/tables.h"
#include "engine/game_object.h"

class OptionListItem;

// The option rows of an item's detail, one per OptionType value: the bag's
// item detail is the reference; the information popup (and later views that
// say how they differ) set the differences.
struct ItemOptionRules {
  // Unbreakable only for a "Sword" (else for any type).
  bool unbreakableOnlyForSword = false;
  // The MPAbsorb row for GearMagic "MPAbsorb" (else never).
  bool showMPAbsorb = false;
  // RuneWord and BrokenLevel rows of the entry.
  bool showRuneAndBroken = true;
  // Weight of one unit (else Weight x Number).
  bool weightOfOneUnit = false;

  static ItemOptionRules InventoryDetail() { return {}; }
  static ItemOptionRules InfoPopup() { return {true, true, false, false}; }
};

struct ItemOptionRow {
  std::string value;
  int runeUpgrade = 0;
};

// Row i is OptionType i: its value when it shows, nothing when it does not.
// `entry` gives Enchant, Number, Rune, RuneUpgrade and BrokenLevel.
std::vector<std::optional<ItemOptionRow>> ItemOptionRows(const ItemEntity& row, const ItemData& entry,
                                                         const ItemOptionRules& rules);

// Makes the 40 rows from `rowTemplate` under `parent`, each drawn as Str with
// an empty value and hidden.
std::vector<engine::Ref<OptionListItem>> CreateOptionRows(engine::Transform* parent, const std::string& rowTemplate);
// Draws row i for OptionType i, hiding the rows that do not show.
void ShowItemOptions(const std::vector<engine::Ref<OptionListItem>>& rows,
                     const std::vector<std::optional<ItemOptionRow>>& options);
