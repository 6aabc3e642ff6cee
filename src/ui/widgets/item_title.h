#pragma once
#include <string>

#include "engine/math.h"

namespace engine {
class Text;
}  // namespace engine

// The string table of the item names, keyed by StringId.
inline constexpr const char* kItemNameTable = "ItemName";

// "+N " before the name when the enchant is above 0, then the localized name
// of the item's StringId; the colour is UIManager.tierColor of its tier
// (white without the HUD). An unknown id gives a blank title (logged).
struct ItemTitle {
  std::string text;
  engine::Color color = engine::Color::White();
};
ItemTitle ItemTitleOf(int itemId, int enchant);
// Writes the title into a label (text and colour).
void ShowItemTitle(engine::Text* label, int itemId, int enchant);
