/*
 * Turns an item into the lines of its detail list and draws them. ItemOptionRows reads the table
 * row, the saved entry and the rules, and gives one slot per OptionType, where an unset slot means
 * a hidden line. CreateOptionRows makes the row objects in the same order, and ShowItemOptions
 * pairs the two by index. The enum value is therefore both the option's identity and its place in
 * the list, and the row objects can be reused for one item after another.
 */
#include "ui/widgets/item_options.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "ui/widgets/option_list_item.h"
#include "ui/widgets/placement.h"

namespace {

bool IsOneOf(const std::string& type, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The table spells some gear magics in another case ("HpAbsorb" for the
// HPAbsorb row), so the names are matched without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char may hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The two parts are shown side by side, not summed: base 5 with enchant 2 reads "5 + 2".
std::string WithEnchant(int base, int enchant) {
  return enchant > 0 ? std::to_string(base) + " + " + std::to_string(enchant) : std::to_string(base);
}

}  // namespace

std::vector<std::optional<ItemOptionRow>> ItemOptionRows(const ItemEntity& row, const ItemData& entry,
                                                         const ItemOptionRules& rules) {
  std::vector<std::optional<ItemOptionRow>> rows(EnumCount<OptionType>());
  // The enum value is used directly as the index, so OptionType has to count up from 0 without
  // gaps.
  auto set = [&](OptionType type, std::string value, int runeUpgrade = 0) {
    rows[static_cast<size_t>(type)] = ItemOptionRow{std::move(value), runeUpgrade};
  };
  // A stat of zero or less leaves its slot unset, so its line stays hidden.
  auto number = [&](OptionType type, int value) {
    if (value > 0) set(type, std::to_string(value));
  };
  const bool weapon = IsOneOf(row.Type, {"Sword", "Bow", "Staff", "Arrow"});

  if (weapon) set(OptionType::Damage, WithEnchant(row.Attack, entry.Enchant));
  // A flag has nothing to count: filling the slot is what makes its line show.
  if (row.Hands == "Two") set(OptionType::TwoHanded, "");
  if (IsOneOf(row.Type, {"Helmet", "Shirt", "Armor", "Cloak", "Gloves", "Boots", "Shield", "Belt"}))
    set(OptionType::Defence, WithEnchant(row.Defence, entry.Enchant));
  number(OptionType::DamageReduction, row.DamageReduction);
  number(OptionType::Str, row.STR);
  number(OptionType::Dex, row.DEX);
  number(OptionType::Con, row.CON);
  number(OptionType::Int, row.INT);
  number(OptionType::Wis, row.WIS);
  if (weapon) {
    // Every second enchant level of a weapon adds one to its hit.
    if (entry.Enchant >= 2) {
      // Integer division drops the odd level: enchant 5 gives 2, so a hit bonus of 3 reads "3 + 2"
      // and a bonus of 0 reads "2".
      const std::string half = std::to_string(entry.Enchant / 2);
      set(OptionType::Hit, row.HitBonus > 0 ? std::to_string(row.HitBonus) + " + " + half : half);
    }
  } else {
    number(OptionType::Hit, row.HitBonus);
  }
  number(OptionType::MaxHp, row.MaxHp);
  number(OptionType::MaxMp, row.MaxMp);
  number(OptionType::MoveSpeed, row.MoveSpeed);
  number(OptionType::AttackSpeed, row.AttackSpeed);
  number(OptionType::HPRegen, row.HpRegen);
  number(OptionType::MPRegen, row.MpRegen);
  number(OptionType::IncreasedCarryingWeight, row.CarableWeight);
  if (row.Unbreakable && (!rules.unbreakableOnlyForSword || row.Type == "Sword")) set(OptionType::Unbreakable, "");
  if (row.UndeadDamage) set(OptionType::UndeadDamage, "");
  if (row.DemonDamage) set(OptionType::DemonDamage, "");
  // GearMagic holds a single name, so at most one of these slots is filled. MPAbsorb stays out of
  // the loop because it also depends on a rule.
  for (OptionType magic :
       {OptionType::HPAbsorb, OptionType::GearHaste, OptionType::GearBerserk, OptionType::FlameWeapon,
        OptionType::IceWeapon, OptionType::LightningWeapon, OptionType::SwordImpact})
    if (SameName(row.GearMagic, EnumName(magic))) set(magic, "");
  if (rules.showMPAbsorb && SameName(row.GearMagic, EnumName(OptionType::MPAbsorb))) set(OptionType::MPAbsorb, "");
  // Ten units of weight 0.5 show 5, or 0.5 under the one-unit rule. The line is set without a
  // test, so a weight of 0 shows too.
  const float weight = rules.weightOfOneUnit ? row.Weight : row.Weight * static_cast<float>(entry.Number);
  set(OptionType::Weight, engine::FloatText(weight));
  // Rune 0 counts as an id; only a negative one means no rune. The id travels as text, and
  // InitOptionItem parses it back to find the rune word.
  if (rules.showRuneAndBroken && entry.Rune >= 0)
    set(OptionType::RuneWord, std::to_string(entry.Rune), entry.RuneUpgrade);
  if (row.SafePowerUp > 0) set(OptionType::SafeEnchant, "+" + std::to_string(row.SafePowerUp));
  if (rules.showRuneAndBroken) number(OptionType::BrokenLevel, entry.BrokenLevel);
  // The value is the item's StringId, which the row uses as the key of the sentence to show.
  if (row.Description) set(OptionType::Description, row.StringId);
  return rows;
}

std::vector<engine::Ref<OptionListItem>> CreateOptionRows(engine::Transform* parent, const std::string& rowTemplate) {
  std::vector<engine::Ref<OptionListItem>> rows;
  for (int i = 0; i < EnumCount<OptionType>(); ++i) {
    auto* row = widgets::Make<OptionListItem>(rowTemplate, parent, "OptionListItem");
    // All or nothing: leaving out one row would shift the later ones away from their OptionType.
    if (!row) return {};
    row->InitOptionItem(OptionType::Str, "", 0);
    // Has to follow InitOptionItem, which ends by showing the row.
    row->gameObject()->SetActive(false);
    rows.emplace_back(row);
  }
  return rows;
}

void ShowItemOptions(const std::vector<engine::Ref<OptionListItem>>& rows,
                     const std::vector<std::optional<ItemOptionRow>>& options) {
  for (size_t i = 0; i < rows.size(); ++i) {
    OptionListItem* row = rows[i].get();
    // An empty reference is passed over while the index still advances, so the rows after it keep
    // their option.
    if (!row) continue;
    if (i < options.size() && options[i])
      row->InitOptionItem(static_cast<OptionType>(i), options[i]->value, options[i]->runeUpgrade);
    else
      row->gameObject()->SetActive(false);
  }
}
