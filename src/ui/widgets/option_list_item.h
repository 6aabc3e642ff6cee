#pragma once
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {
class Text;
}  // namespace engine

// One line of a detail list: a localized option name and a value.
class OptionListItem : public engine::Component, public engine::ILayoutElement {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/OptionListItem";

  engine::Ref<engine::Text> optionName;   // bound to "LocalizationStringTable"; the row sets the entry key
  engine::Ref<engine::Text> optionValue;  // shown as given

  // Draws the row and shows it; `runeUpgrade` matters only for RuneWord (pass
  // 0 otherwise). A rune-word id without a row hides the row (logged). A row
  // never resets a colour: rune-word rows turn yellow, broken-level rows red.
  void InitOptionItem(OptionType newOptionType, const std::string& newOptionValue, int runeUpgrade);

  // A list lays the rows out one line high, or as high as a wrapped sentence.
  static constexpr float kLineHeight = 16;
  float preferredWidth() override;
  float preferredHeight() override;
};

// The row template: name on the left, value on the right.
engine::GameObject* BuildOptionListItem(engine::Transform* parent);
