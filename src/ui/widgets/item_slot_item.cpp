/*
 * Builds the square item tile and draws an item, or an empty tile, into it. BuildItemSlotItem
 * creates the parts, stores them with the tier colours and frames in the component, and finishes
 * by drawing the tile empty. InitItemSlotItem can then be called again and again: it looks up the
 * item's row, switches the parts on or off, and picks colour, frame, icon and number text. The
 * sparkle of a legendary tile runs by itself in a child object, and the tile only turns that child
 * on or off.
 */
#include "ui/widgets/item_slot_item.h"

#include <cmath>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "ui/item_lookup.h"
#include "ui/widgets/placement.h"

using engine::Color;
using engine::RectOf;

namespace {

constexpr const char* kSlotSheet = "Sprites/Icons/Slot";
constexpr const char* kSparkSheet = "Sprites/Effects/Spark";

// The sparkle of a legendary tile: the spark frames in turn, fading in and out.
class StarTwinkle : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  std::vector<engine::SpritePtr> frames;
  void Update() override {
    auto* img = image.get();
    // An empty frame list has to stop here, since the modulo below would divide by zero.
    if (!img || frames.empty()) return;
    const double t = engine::Time::time();
    // Six frames a second, wrapping round: with 4 frames, t = 0.5 shows frame 3 and t = 1 shows
    // frame 2.
    img->sprite = frames[static_cast<size_t>(t * 6) % frames.size()];
    // The alpha swings between 0.1 and 1, about once every 1.6 seconds; the other colour channels
    // stay as built.
    img->color.a = 0.55f + 0.45f * static_cast<float>(std::sin(t * 4));
  }
};

// With no extra size and no offset, the child fills exactly the part of its parent between the two
// anchors, so it scales with the tile.
engine::GameObject* Child(engine::Transform* parent, const std::string& name, engine::Vec2 anchorMin,
                          engine::Vec2 anchorMax) {
  auto* go = engine::CreateUIObject(name, parent);
  auto* rt = RectOf(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  return go;
}

// Takes no pointer, so a frame or mark lying over the tile does not cover its button.
engine::Image* SlotImage(engine::GameObject* go, const std::string& sprite) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = engine::Sprites::Find(kSlotSheet, sprite);
  img->raycastTarget = false;
  return img;
}

}  // namespace

void ItemSlotItem::InitItemSlotItem(int newItemId, int newEnchant, int newNumber, bool newBroken, bool newSelect,
                                    bool newEequip, bool newCheck) {
  // An id without a row draws as an empty tile, so a damaged save still shows a bag.
  const ItemEntity* row = nullptr;
  if (newItemId >= 0) {
    row = ItemRowOf(newItemId);
    if (!row) engine::Log::Error("Item tile: item {} has no Items row; the tile is drawn empty", newItemId);
  }
  const bool filled = row != nullptr;
  // The casts give the three pointers one common type, which the braced list needs.
  for (engine::Component* part :
       {static_cast<engine::Component*>(frameImage.get()), static_cast<engine::Component*>(itemImage.get()),
        static_cast<engine::Component*>(numberText.get())})
    if (part) part->gameObject()->SetActive(filled);
  // The marks are set ahead of the early return below, so an empty tile updates them as well.
  if (auto* go = equip.get()) go->SetActive(newEequip);
  if (auto* go = check.get()) go->SetActive(newCheck);
  if (auto* go = focus.get()) go->SetActive(newSelect);
  if (auto* go = broken.get()) go->SetActive(newBroken);

  auto* background = GetComponent<engine::Image>();
  if (!filled) {
    if (background) background->color = backgroundColor[0];
    // A reused tile may have shown a legendary item before; without this its sparkle would stay on
    // the empty tile.
    if (auto* go = starVFX.get()) go->SetActive(false);
    return;
  }

  // A tier text that does not parse counts as Normal, so the index is usable for both arrays.
  const int tier = static_cast<int>(ParseEnum<Tier>(row->Tier).value_or(Tier::Normal));
  if (background) background->color = backgroundColor[tier];
  if (auto* frame = frameImage.get()) frame->sprite = frameSprite[tier];
  if (auto* go = starVFX.get()) go->SetActive(tier == static_cast<int>(Tier::Legendary));
  ItemManager* items = ItemManager::Instance();
  if (auto* icon = itemImage.get()) icon->sprite = items->GetItemIcon(newItemId);

  std::string number;
  // Gear shows its enchant, so level 3 reads "+3", and its count is ignored. Other items show a
  // count only when their row has Delete or Overlap set. In the remaining cases the text stays
  // empty, which also wipes the number of an earlier item.
  if (items->IsGear(newItemId)) {
    if (newEnchant > 0) number = "+" + std::to_string(newEnchant);
  } else if (row->Delete || row->Overlap) {
    if (newNumber > 0) number = std::to_string(newNumber);
  }
  if (auto* text = numberText.get()) text->text = number;
}

engine::GameObject* BuildItemSlotItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemSlotItem", parent);
  RectOf(go)->sizeDelta = {40, 40};
  auto* background = go->AddComponent<engine::Image>();
  background->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "White");
  auto* tile = go->AddComponent<ItemSlotItem>();
  tile->backgroundColor = {Color{0.16f, 0.17f, 0.22f, 1}, Color{0.14f, 0.24f, 0.17f, 1}, Color{0.13f, 0.19f, 0.31f, 1},
                           Color{0.24f, 0.15f, 0.30f, 1}, Color{0.33f, 0.22f, 0.10f, 1}};
  // The sprite names are made from the enum names, so a renamed Tier needs its sprite renamed too.
  // The arrays hold five entries, and Tier must not outgrow them.
  for (int i = 0; i < EnumCount<Tier>(); ++i)
    tile->frameSprite[i] = engine::Sprites::Find(kSlotSheet, "Tier_" + std::string(EnumName(static_cast<Tier>(i))));
  background->color = tile->backgroundColor[0];
  tile->button = go->AddComponent<engine::Button>();
  tile->button->targetGraphic = background;

  // The icon keeps to whole pixels at the tile's native size (16 in 20).
  auto* t = go->transform();
  tile->frameImage = SlotImage(Child(t, "Frame", {0, 0}, {1, 1}), "Tier_Normal");
  // The anchors leave a tenth free on each side, so the icon gets 32 of the tile's 40 pixels.
  auto* icon = Child(t, "Icon", {0.1f, 0.1f}, {0.9f, 0.9f})->AddComponent<engine::Image>();
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  tile->itemImage = icon;

  // Children are drawn in the order they are made: the sparkle lies over the icon, and the marks
  // and the number lie over the sparkle.
  auto* star = Child(t, "StarVFX", {0, 0.6f}, {0.4f, 1});
  auto* starImage = star->AddComponent<engine::Image>();
  starImage->raycastTarget = false;
  starImage->color = {1, 0.95f, 0.6f, 1};
  auto* twinkle = star->AddComponent<StarTwinkle>();
  twinkle->image = starImage;
  for (int i = 0; i < 4; ++i)
    twinkle->frames.push_back(engine::Sprites::Find(kSparkSheet, "Spark_" + std::to_string(i)));
  // Gives the image a sprite before the first Update picks one.
  starImage->sprite = twinkle->frames.front();
  tile->starVFX = star;

  tile->broken = SlotImage(Child(t, "Broken", {0.1f, 0.1f}, {0.9f, 0.9f}), "Broken")->gameObject();
  tile->equip = SlotImage(Child(t, "Equip", {0.6f, 0.6f}, {1, 1}), "Worn")->gameObject();
  tile->check = SlotImage(Child(t, "Check", {0.6f, 0}, {1, 0.4f}), "Check")->gameObject();
  tile->focus = SlotImage(Child(t, "Focus", {0, 0}, {1, 1}), "Focus")->gameObject();

  auto* number = Child(t, "Number", {0, 0}, {1, 0.5f})->AddComponent<engine::Text>();
  // Pulls the right edge in by 2 pixels, so the digits do not touch the tile's border.
  RectOf(number)->SetOffsetMax({-2, 0});
  number->alignment = engine::TextAnchor::LowerRight;
  number->wrap = false;
  number->raycastTarget = false;
  tile->numberText = number;
  // Has to come last, because it works through the references stored above. It leaves a new tile
  // with its marks, sparkle and item parts hidden.
  tile->InitItemSlotItem(-1, 0, 0, false, false, false, false);
  return go;
}
