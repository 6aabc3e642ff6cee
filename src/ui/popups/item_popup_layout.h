#pragma once
#include <string>

#include "engine/ui/ui.h"
#include "ui/popup_window.h"
#include "ui/widgets/placement.h"

class ItemSlotItem;

// Pieces the item windows share: a title line, an item tile, an item-name
// label bound to the item names, and the buttons along the bottom.
namespace item_popups {

inline constexpr float kButtonBottom = 12;
inline constexpr engine::Vec2 kButtonSize{96, 26};

engine::Text* Title(engine::Transform* window, const std::string& key);
ItemSlotItem* Tile(engine::Transform* parent, const std::string& name, const widgets::Placement& at);
// A label whose binding reads table "ItemName" (no entry until one is set).
engine::Text* NameLabel(engine::Transform* parent, const widgets::Placement& at, engine::TextAnchor align);

template <class Popup>
engine::Button* BottomButton(engine::Transform* window, const std::string& name, const std::string& key, float x,
                             Popup* popup, void (Popup::*handler)(),
                             widgets::ButtonStyle style = widgets::ButtonStyle::Normal) {
  auto* b = widgets::PlacedButton(window, name, key, {{0.5f, 0}, {x, kButtonBottom}, kButtonSize}, style);
  engine::RectOf(b)->pivot = {0.5f, 0};
  PopupWindow::Bind(b, popup, handler);
  return b;
}

}  // namespace item_popups
