#pragma once
#include <string>

#include "engine/game_object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One row of the crafting, shop and package lists: icon, count, name, price.
// The owning list wires `button` and `more`.
class ItemListItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/ItemListItem";

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> itemNumberText;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::GameObject> price;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::Button> more;
  engine::Ref<engine::Button> button;

  // The count shows above 1 only, the price at 0 or more only (a list
  // without prices passes -1). An unknown StringId leaves the row blank (logged).
  void InitItemListItem(const std::string& itemStringId, int newNumber, int newEnchant, int newPrice, bool selected);
};

engine::GameObject* BuildItemListItem(engine::Transform* parent);
