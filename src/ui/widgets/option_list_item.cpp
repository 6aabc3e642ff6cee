/*
 * Draws one line of an item's detail list and builds its template. InitOptionItem picks by option
 * type what the two labels get: flags show a name alone, rune words are looked up in their table,
 * a description fills the name label with a sentence, and the rest show name and value. The name
 * label receives a string-table key, while the value label receives finished text. The height
 * follows the name label, so a wrapped sentence makes its row taller.
 */
#include "ui/widgets/option_list_item.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"

namespace {

constexpr engine::Color kRuneWordColor{1, 235.0f / 255, 4.0f / 255, 1};
constexpr engine::Color kBrokenColor{1, 0, 0, 1};

// Rests on the enum's order: an option with a value placed between these two would lose that value
// on screen.
bool IsFlagOption(OptionType type) { return type >= OptionType::Unbreakable && type <= OptionType::SwordImpact; }

// The whole text has to be one number that fits an int: "12" gives 12, while "12a" gives nothing
// because parsing stops before the end.
std::optional<int> ParseId(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

void OptionListItem::InitOptionItem(OptionType newOptionType, const std::string& newOptionValue, int runeUpgrade) {
  // The enum name doubles as the string-table key unless a branch below replaces it.
  std::string key(EnumName(newOptionType));
  std::string value;
  if (IsFlagOption(newOptionType)) {
    // A flag: the name says it all.
  } else if (newOptionType == OptionType::RuneWord) {
    const DatabaseManager* db = DatabaseManager::instance();
    const std::optional<int> id = ParseId(newOptionValue);
    // No database, text that is not a number and an unknown id all end as null and share the error
    // path.
    const RuneWordEntity* rune = db && id ? FindById(db->RuneWords.Entities, *id) : nullptr;
    if (!rune) {
      engine::Log::Error("Option row: rune word '{}' has no RuneWords row; the row is hidden", newOptionValue);
      gameObject()->SetActive(false);
      return;
    }
    // The name comes from the rune's effect. Effect value 10 with upgrade 2 and a step of 3 shows
    // 16; a negative effect value shows no number.
    key = rune->RuneWordEffectType;
    // Counted in 64 bits: an upgrade level from a save must not wrap the sum.
    if (rune->RuneWordEffectValue >= 0)
      value = std::to_string(static_cast<std::int64_t>(rune->RuneWordEffectValue) +
                             static_cast<std::int64_t>(runeUpgrade) * rune->RuneWordEffectUpgradeValue);
    // ShowItemOptions gives row i to the same option type each time, so the colour stays with rune
    // words there.
    for (engine::Text* label : {optionName.get(), optionValue.get()})
      if (label) label->color = kRuneWordColor;
  } else if (newOptionType == OptionType::Description) {
    key = newOptionValue;  // the row shows the whole sentence stored under this key
  } else {
    value = newOptionValue;
    if (newOptionType == OptionType::BrokenLevel)
      for (engine::Text* label : {optionName.get(), optionValue.get()})
        if (label) label->color = kBrokenColor;
  }
  if (auto* name = optionName.get()) widgets::SetLabelKey(name, key);
  // Written even when empty, so a flag or a description clears the value of an earlier draw.
  if (auto* text = optionValue.get()) text->text = value;
  gameObject()->SetActive(true);
}

float OptionListItem::preferredWidth() { return 0; }

// One line is the least: a name 10 high gives 16, and one 48 high gives 48. The value does not
// wrap and is not measured.
float OptionListItem::preferredHeight() {
  auto* name = optionName.get();
  return std::max(kLineHeight, name ? name->preferredHeight() : 0.0f);
}

engine::GameObject* BuildOptionListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("OptionListItem", parent);
  engine::RectOf(go)->sizeDelta = {200, 16};
  auto* row = go->AddComponent<OptionListItem>();
  engine::Text* name = widgets::CreateLocalizedLabel("OptionName", go->transform(), "");
  auto* nameRect = engine::RectOf(name);
  // The name spans the full width so that a description can use all of it; the value lies over the
  // right 40 percent, 80 of 200 pixels.
  nameRect->SetAnchors({0, 0}, {1, 1});
  nameRect->sizeDelta = {0, 0};
  name->alignment = engine::TextAnchor::MiddleLeft;
  name->wrap = true;
  row->optionName = name;
  auto* value = engine::CreateUIObject("OptionValue", go->transform())->AddComponent<engine::Text>();
  auto* valueRect = engine::RectOf(value);
  valueRect->SetAnchors({0.6f, 0}, {1, 1});
  valueRect->sizeDelta = {0, 0};
  value->alignment = engine::TextAnchor::MiddleRight;
  value->wrap = false;
  value->raycastTarget = false;
  value->color = widgets::kTextColor;
  row->optionValue = value;
  return go;
}
