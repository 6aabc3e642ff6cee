/*
 * Builds one row of an item list and fills it. BuildItemListItem makes the object tree and stores
 * in the row's references the parts that a later fill needs. InitItemListItem writes those parts
 * from a StringId and plain numbers, so the same row can be filled again for another item. The
 * StringId finds the table row, whose numeric Id then leads to the icon and the title.
 */
#include "ui/widgets/item_list_item.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "items/item_manager.h"
#include "ui/widgets/item_title.h"
#include "ui/widgets/placement.h"

using engine::RectOf;

// Each part is tested before use, so a row that lacks one still fills the others. Only the icon
// and the name depend on the table row; count, price and focus follow the arguments.
void ItemListItem::InitItemListItem(const std::string& itemStringId, int newNumber, int newEnchant, int newPrice,
                                    bool selected) {
  const DatabaseManager* db = DatabaseManager::instance();
  // A missing database ends the same way as an unknown StringId: no row, and the error is logged.
  const ItemEntity* row = db ? FindByStringId(db->Items.Entities, itemStringId) : nullptr;
  if (!row) engine::Log::Error("Item row: '{}' has no Items row; the row is left blank", itemStringId);
  if (auto* image = icon.get()) image->sprite = row ? ItemManager::Instance()->GetItemIcon(row->Id) : nullptr;
  if (auto* number = itemNumberText.get()) {
    number->gameObject()->SetActive(newNumber > 1);
    number->text = std::to_string(newNumber);
  }
  if (auto* name = itemNameText.get()) {
    if (row)
      ShowItemTitle(name, row->Id, newEnchant);
    else
      name->text.clear();
  }
  // The coin and the figure are both children of this object, so one switch hides the two.
  if (auto* p = price.get()) p->SetActive(newPrice >= 0);
  if (auto* text = priceText.get()) text->text = std::to_string(newPrice);
  if (auto* f = focus.get()) f->SetActive(selected);
}

engine::GameObject* BuildItemListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("ItemListItem", parent);
  RectOf(go)->sizeDelta = {240, 36};
  auto* background = go->AddComponent<engine::Image>();
  background->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "Panel");
  background->type = engine::Image::Type::Sliced;
  auto* row = go->AddComponent<ItemListItem>();
  row->button = go->AddComponent<engine::Button>();
  row->button->targetGraphic = background;
  auto* t = go->transform();

  // Made before the icon and the labels so that it is drawn under them. Stretch then fits it to
  // the row, whatever the size given here.
  auto* focus = widgets::Panel(t, "Focus", {{0.5f, 0.5f}, {0, 0}, {240, 36}}, "Slot");
  RectOf(focus)->Stretch();
  focus->color = {1, 0.86f, 0.45f, 1};
  focus->raycastTarget = false;
  row->focus = focus->gameObject();

  auto* iconGo = engine::CreateUIObject("Icon", t);
  RectOf(iconGo)->Place({0, 0.5f}, {4, 0}, {32, 32});
  auto* icon = iconGo->AddComponent<engine::Image>();
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  row->icon = icon;
  // A child of the icon, not of the row, so the count sits in the icon's lower right corner.
  row->itemNumberText =
      widgets::PlainLabel(iconGo->transform(), "", {{1, 0}, {0, 0}, {32, 16}}, engine::TextAnchor::LowerRight);
  RectOf(row->itemNumberText.get())->pivot = {1, 0};

  auto* name = widgets::PlainLabel(t, "", {{0, 0.5f}, {42, 0}, {130, 16}}, engine::TextAnchor::MiddleLeft);
  name->wrap = false;
  row->itemNameText = name;

  auto* price = engine::CreateUIObject("Price", t);
  RectOf(price)->Place({1, 0.5f}, {-30, 0}, {60, 16});
  auto* gold = engine::CreateUIObject("Gold", price->transform());
  RectOf(gold)->Place({0, 0.5f}, {0, 0}, {16, 16});
  auto* goldImage = gold->AddComponent<engine::Image>();
  goldImage->sprite = engine::Sprites::Find("Sprites/Icons/Currency", "Gold");
  goldImage->raycastTarget = false;
  row->priceText =
      widgets::PlainLabel(price->transform(), "", {{1, 0.5f}, {0, 0}, {42, 16}}, engine::TextAnchor::MiddleRight);
  row->price = price;

  auto* more = widgets::PlainButton(t, "?", {{1, 0.5f}, {-4, 0}, {20, 20}});
  more->gameObject()->name = "More";
  RectOf(more)->pivot = {1, 0.5f};
  row->more = more;
  // "More" covers the pixels from -24 to -4 at the right edge, so a price ending at -28 keeps 4
  // pixels clear of it.
  RectOf(price)->anchoredPosition = {-28, 0};
  RectOf(price)->pivot = {1, 0.5f};
  return go;
}
