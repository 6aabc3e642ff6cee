/*
 * Builds the slot extension offer and fills it for one inventory type. BuildInventoryExtendPopup
 * creates the widgets, stores them in the popup's references and binds the buttons;
 * InitInventoryExtendPopup then writes texts and prices through those references, so it has to run
 * after the build. A payment tap only invokes the listeners the opener added: no currency is taken
 * and no slot is added here.
 */
#include "ui/popups/inventory_extend_popup.h"

#include "data/database_manager.h"
#include "engine/ui/ui.h"
#include "items/item_manager.h"
#include "ui/popups/item_popup_layout.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;

void InventoryExtendPopup::InitInventoryExtendPopup(ItemInvenType invenType) {
  // For example, the name Warehouse gives the keys Warehouse_Extend and Try_Warehouse_Extend.
  const std::string name(EnumName(invenType));
  if (auto* t = titleText.get()) widgets::SetLabelKey(t, name + "_Extend");
  if (auto* t = descriptionText.get()) widgets::SetLabelKey(t, "Try_" + name + "_Extend");
  ItemManager* items = ItemManager::Instance();
  const int now = items->GetInventoryMaxCount(invenType);
  const DatabaseManager* db = DatabaseManager::instance();
  const int step = db ? db->GetConstant(ConstantName::ExtendInvenSlotCount) : 0;
  if (auto* t = currentSlotCountText.get()) t->text = std::to_string(now);
  // The sum is made in long long so that it can't overflow int. A maximum of 30 with a step of 10
  // shows 40; without a database the step is 0 and both counts match.
  if (auto* t = ExtendedSlotCountText.get()) t->text = std::to_string(static_cast<long long>(now) + step);
  const int gold = items->GetInventoryExtendCost(invenType, CurrencyType::Gold);
  const int gem = items->GetInventoryExtendCost(invenType, CurrencyType::Gem);
  if (auto* t = goldCost.get()) t->text = std::to_string(gold);
  if (auto* t = gemCost.get()) t->text = std::to_string(gem);
  // A balance equal to the price is enough: 500 gold enables a price of 500, 499 does not. Without
  // a database both buttons are disabled. The check is made once here, so a balance that changes
  // later doesn't update them.
  if (auto* b = useGoldbutton.get()) b->interactable = db && db->userData.Gold >= gold;
  if (auto* b = useGembutton.get()) b->interactable = db && db->userData.Gem >= gem;
}

void InventoryExtendPopup::AddUseGoldListener(SelectCallBack listener) {
  useGoldCallBack.AddListener(std::move(listener));
}

void InventoryExtendPopup::AddUseGemListener(SelectCallBack listener) {
  useGemCallBack.AddListener(std::move(listener));
}

void InventoryExtendPopup::OnUseGold() {
  // With no listener the tap is ignored and the offer stays open; calling Answer anyway would
  // close it with nothing bought.
  if (useGoldCallBack.listenerCount() > 0) Answer(useGoldCallBack, Sound::Silent);
}

void InventoryExtendPopup::OnUseGem() {
  if (useGemCallBack.listenerCount() > 0) Answer(useGemCallBack, Sound::Silent);
}

namespace {

// A payment button: the currency icon and the price on it.
engine::Button* PayButton(engine::Transform* w, const char* name, const char* currency, float x,
                          engine::Ref<engine::Text>& cost) {
  engine::Image* face = widgets::Panel(w, name, {{0.5f, 0}, {x, 40}, {110, 28}}, "Button");
  RectOf(face)->pivot = {0.5f, 0};
  auto* b = face->gameObject()->AddComponent<engine::Button>();
  b->targetGraphic = face;
  auto* icon = engine::CreateUIObject("Icon", face->transform());
  RectOf(icon)->Place({0, 0.5f}, {8, 1}, {16, 16});
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = engine::Sprites::Find("Sprites/Icons/Currency", currency);
  // The icon ignores raycasts so that taps on it reach the button face below.
  image->raycastTarget = false;
  cost = widgets::PlainLabel(face->transform(), "", {{1, 0.5f}, {-8, 1}, {76, 16}}, engine::TextAnchor::MiddleRight);
  RectOf(cost.get())->pivot = {1, 0.5f};
  return b;
}

}  // namespace

engine::GameObject* BuildInventoryExtendPopup(engine::Transform* parent) {
  auto f = widgets::CreateWindowFrame("InventoryExtendPopup", parent, {300, 190});
  auto* popup = f.root->AddComponent<InventoryExtendPopup>();
  auto* w = f.window->transform();
  popup->titleText = item_popups::Title(w, "");
  auto* description =
      widgets::PlacedLabel(w, "Description", "", {{0.5f, 1}, {0, -30}, {270, 36}}, engine::TextAnchor::MiddleCenter);
  RectOf(description)->pivot = {0.5f, 1};
  popup->descriptionText = description;
  popup->currentSlotCountText =
      widgets::PlainLabel(w, "", {{0.5f, 1}, {-40, -80}, {60, 16}}, engine::TextAnchor::MiddleRight);
  widgets::PlainLabel(w, "->", {{0.5f, 1}, {0, -80}, {20, 16}}, engine::TextAnchor::MiddleCenter);
  popup->ExtendedSlotCountText =
      widgets::PlainLabel(w, "", {{0.5f, 1}, {40, -80}, {60, 16}}, engine::TextAnchor::MiddleLeft);
  popup->ExtendedSlotCountText->color = {0.55f, 0.9f, 0.55f, 1};
  popup->useGoldbutton = PayButton(w, "UseGold", "Gold", -60, popup->goldCost);
  PopupWindow::Bind(popup->useGoldbutton.get(), popup, &InventoryExtendPopup::OnUseGold);
  popup->useGembutton = PayButton(w, "UseGem", "Gem", 60, popup->gemCost);
  PopupWindow::Bind(popup->useGembutton.get(), popup, &InventoryExtendPopup::OnUseGem);
  item_popups::BottomButton(w, "CloseButton", "Cancel", 0, popup, &InventoryExtendPopup::ClickClose,
                            widgets::ButtonStyle::Warning);
  // Lowers the button from kButtonBottom 12 to 8: at 26 high it ends at 34, leaving 6 units under
  // the payment buttons, which start at 40.
  engine::RectOf(w->Find("CloseButton")->gameObject())->anchoredPosition = {0, 8};
  return f.root;
}
