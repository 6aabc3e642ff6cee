#pragma once
#include <array>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The square tile that shows one item: background and frame by tier, icon,
// enchant or count, and the selected, check, worn and broken marks. The
// panels make the tiles from the template and wire `button`; a tile only
// draws what it is given.
class ItemSlotItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/ItemSlotItem";

  engine::Ref<engine::Image> frameImage;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::GameObject> check;
  engine::Ref<engine::GameObject> equip;
  engine::Ref<engine::GameObject> broken;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> starVFX;
  // Per Tier value 0 to 4; background entry 0 also serves the empty tile.
  std::array<engine::SpritePtr, 5> frameSprite{};
  std::array<engine::Color, 5> backgroundColor{};

  // newItemId < 0 draws an empty tile; the four marks follow their flags
  // either way. An id without an Items row draws an empty tile (logged).
  void InitItemSlotItem(int newItemId, int newEnchant, int newNumber, bool newBroken, bool newSelect, bool newEequip,
                        bool newCheck);
};

// The tile template: a 32x32 tile whose own image is the background.
engine::GameObject* BuildItemSlotItem(engine::Transform* parent);
