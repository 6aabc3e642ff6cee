/*
 * Builds the bag panel's widget tree in code and binds it to an InventoryUI component.
 * BuildInventoryUI makes the window and adds the component, then BuildSheet, BuildDetail and
 * BuildBag create their parts, store references in its public fields and connect buttons to its
 * handlers. Several of those fields are lists indexed by an enum value, so the order in which
 * widgets are appended matters. Bag tiles, strip buttons and option rows are not made here;
 * InventoryUI::Start adds them under the containers bound here. RegisterItemTemplates makes the
 * builder available under the panel's path.
 */
#include <string>

#include "engine/ui/ui.h"
#include "items/inventory_ui.h"
#include "items/item_templates.h"
#include "ui/hud/ui_manager.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/scroll_list.h"
#include "ui/widgets/window_frame.h"

using engine::Color;
using engine::GameObject;
using engine::RectOf;
using engine::TextAnchor;
using engine::Transform;

namespace {

// Room for two columns: the sheet spans x 8 to 308 and the bag 314 to 620, with 8 left at the
// edge. The height is 332 plus 8 above and below.
constexpr engine::Vec2 kWindow{628, 348};
constexpr float kTile = 40;
constexpr float kGap = 2;
constexpr Color kCaption{0.72f, 0.74f, 0.82f, 1};

// Placements from the top-left corner of the parent.
widgets::Placement TopLeft(float x, float y, float w, float h) { return {{0, 1}, {x, -y}, {w, h}}; }

// A bare object with a placed rectangle and no graphic; callers add what it should show.
GameObject* Box(Transform* parent, const std::string& name, const widgets::Placement& at) {
  GameObject* go = engine::CreateUIObject(name, parent);
  widgets::Place(RectOf(go), at);
  return go;
}

// The key serves as both object name and text key. An empty key gives a label named "Label", whose
// text is set later, as for the class name.
engine::Text* Caption(Transform* parent, const std::string& key, const widgets::Placement& at,
                      TextAnchor align = TextAnchor::MiddleLeft) {
  engine::Text* t = widgets::PlacedLabel(parent, key.empty() ? "Label" : key, key, at, align, 16, kCaption);
  t->wrap = false;
  return t;
}

// A label without a text key, for values written at run time. It starts empty, and its name is set
// afterwards because PlainLabel is not given one.
engine::Text* Value(Transform* parent, const std::string& name, const widgets::Placement& at,
                    TextAnchor align = TextAnchor::MiddleRight) {
  engine::Text* t = widgets::PlainLabel(parent, "", at, align);
  t->gameObject()->name = name;
  t->wrap = false;
  return t;
}

// The handler is a member function pointer of InventoryUI, so one helper serves each icon button
// and the call goes to the panel passed in.
template <class Handler>
engine::Button* IconButton(Transform* parent, const std::string& name, const char* sheet, const char* sprite,
                           const widgets::Placement& at, InventoryUI* panel, Handler handler) {
  engine::Image* face = widgets::Panel(parent, name, at, "Button");
  auto* b = face->gameObject()->AddComponent<engine::Button>();
  b->targetGraphic = face;
  GameObject* icon = Box(face->transform(), "Icon", {{0.5f, 0.5f}, {0, 1}, {16, 16}});
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = engine::Sprites::Find(sheet, sprite);
  // The icon lies over the button face and must not catch the tap meant for it.
  image->raycastTarget = false;
  b->onClick.Connect(panel, [panel, handler] { (panel->*handler)(); });
  return b;
}

// Wired like IconButton, but with a caption from a text key and a selectable style.
template <class Handler>
engine::Button* TextButton(Transform* parent, const std::string& name, const std::string& key,
                           const widgets::Placement& at, InventoryUI* panel, Handler handler,
                           widgets::ButtonStyle style = widgets::ButtonStyle::Normal) {
  engine::Button* b = widgets::PlacedButton(parent, name, key, at, style);
  b->onClick.Connect(panel, [panel, handler] { (panel->*handler)(); });
  return b;
}

// The character sheet: picture, class, level and experience, the eleven
// equipment tiles, the stats.
void BuildSheet(InventoryUI* ui, Transform* w) {
  GameObject* sheet = Box(w, "CharacterInfo", TopLeft(8, 8, 300, 332));
  engine::Image* back = widgets::Panel(sheet->transform(), "Back", {{0.5f, 0.5f}, {0, 0}, {300, 332}});
  RectOf(back)->Stretch();
  ui->characterInfo = sheet;
  ui->characterInfoImage = back;
  Transform* s = sheet->transform();

  GameObject* picture = Box(s, "CharacterImage", TopLeft(8, 8, 48, 48));
  auto* image = picture->AddComponent<engine::Image>();
  image->raycastTarget = false;
  ui->characterImage = image;
  // The key is empty because UpdateCharacterInfo assigns the class name's key on each redraw.
  ui->roleName = Caption(s, "", TopLeft(64, 8, 130, 16));
  ui->roleName->color = Color{1, 0.86f, 0.45f, 1};
  Caption(s, "Level", TopLeft(196, 8, 56, 16));
  ui->levelText = Value(s, "LevelText", TopLeft(252, 8, 40, 16));

  GameObject* barGo = Box(s, "ExpBar", TopLeft(64, 34, 160, 8));
  engine::Image* track = barGo->AddComponent<engine::Image>();
  track->sprite = engine::Sprites::Find("Sprites/UI/Hud", "ExpBarFrame");
  track->type = engine::Image::Type::Sliced;
  GameObject* fill = engine::CreateUIObject("Fill", barGo->transform());
  RectOf(fill)->Stretch(1);
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->sprite = engine::Sprites::Find("Sprites/UI/Hud", "ExpBarFill");
  fillImage->raycastTarget = false;
  auto* bar = barGo->AddComponent<engine::Slider>();
  bar->fillRect = RectOf(fill);
  // The slider serves as a display: UpdateCharacterInfo sets it and the player cannot drag it.
  bar->interactable = false;
  ui->expBar = bar;
  ui->expText = Value(s, "ExpText", TopLeft(226, 30, 66, 16));

  // Equipment, in slot order: six on the first row, five on the second.
  for (int slot = 0; slot < EnumCount<EquipSlot>(); ++slot) {
    // Six tiles a row, 48 apart across and 46 down. Slot 7 is column 1 of row 1, so x = 8 + 48 =
    // 56 and y = 64 + 46 = 110. The second row ends at 150, above the stats that begin at 162.
    const float x = 8 + (slot % 6) * (kTile + 8);
    const float y = 64 + (slot / 6) * (kTile + 6);
    // The frame is a separate object made before the tile, so it lies behind it and stays visible
    // when the tile of an empty slot is hidden.
    widgets::Panel(s, "EquipFrame", TopLeft(x, y, kTile, kTile), "Slot")->color = {1, 1, 1, 0.5f};
    GameObject* tile = BuildItemSlotItem(s);
    tile->name = "Equip" + std::string(EnumName(static_cast<EquipSlot>(slot)));
    widgets::Place(RectOf(tile), TopLeft(x, y, kTile, kTile));
    // Appended in slot order, since InventoryUI uses the position in this list as the EquipSlot
    // value.
    ui->equipSlots.emplace_back(tile->GetComponent<ItemSlotItem>());
  }

  // Stats: the short names left, the long ones right.
  struct Stat {
    const char* key;
    // Points at the panel's field, so the loop below can create a label and bind it in one step.
    engine::Ref<engine::Text>* value;
  };
  const Stat left[] = {{"Attack", &ui->attackValue}, {"Defence", &ui->defenceValue}, {"Str", &ui->strValue},
                       {"Dex", &ui->dexValue},       {"Int", &ui->intValue},         {"Con", &ui->conValue}};
  const Stat right[] = {{"Wis", &ui->wisValue},
                        {"AttackSpeed", &ui->attackSpeedValue},
                        {"MoveSpeed", &ui->moveSpeedValue},
                        {"CriticalRate", &ui->criticalRateValue},
                        {"CriticalDamage", &ui->criticalDamageValue},
                        {"CarableWeight", &ui->carableWeightValue}};
  // Both tables must keep six entries, as the loop reads the two side by side. Rows are 18 apart:
  // the first is at 162, the last at 162 + 5 * 18 = 252, which leaves room for the button at 302.
  for (int i = 0; i < 6; ++i) {
    const float y = 162 + i * 18;
    Caption(s, left[i].key, TopLeft(8, y, 60, 16));
    *left[i].value = Value(s, std::string(left[i].key) + "Value", TopLeft(66, y, 44, 16));
    Caption(s, right[i].key, TopLeft(118, y, 140, 16));
    *right[i].value = Value(s, std::string(right[i].key) + "Value", TopLeft(252, y, 40, 16));
  }
  TextButton(s, "MoreStatInfo", "Stat_Detail", TopLeft(196, 302, 96, 24), ui, &InventoryUI::ClickMoreStatInfo);
}

// The detail of the selected entry, over the sheet.
void BuildDetail(InventoryUI* ui, Transform* w) {
  // Same place and size as the character sheet, which it hides completely while open.
  GameObject* info = Box(w, "ItemInfo", TopLeft(8, 8, 300, 332));
  // Opaque: the sheet lies under it.
  engine::Image* back = info->AddComponent<engine::Image>();
  back->sprite = engine::Sprites::Find(widgets::kSpriteSheet, "Window");
  back->type = engine::Image::Type::Sliced;
  ui->itemInfo = info;
  ui->itemInfoImage = back;
  Transform* d = info->transform();

  GameObject* tile = BuildItemSlotItem(d);
  tile->name = "SelectItemSlot";
  widgets::Place(RectOf(tile), TopLeft(8, 8, kTile, kTile));
  ui->selectItemSlot = tile->GetComponent<ItemSlotItem>();
  engine::Text* type =
      widgets::PlacedLabel(d, "ItemType", "", TopLeft(56, 8, 200, 16), TextAnchor::MiddleLeft, 16, kCaption);
  type->wrap = false;
  ui->itemTypeText = type;
  ui->itemNameText = Value(d, "ItemName", TopLeft(56, 28, 236, 16), TextAnchor::MiddleLeft);
  IconButton(d, "ItemInfoClose", "Sprites/Icons/Menu", "Close", TopLeft(268, 6, 24, 24), ui,
             &InventoryUI::ClickItemInfoClose);

  widgets::ScrollListLayout layout;
  layout.fitRows = true;
  layout.spacing = {0, 1};
  layout.padding = {4, 4, 2, 2};
  auto* options = widgets::CreateScrollList(d, "Options", TopLeft(8, 54, 284, 236), layout);
  // The scroll list's content, not the list itself, is bound: Start creates the option rows under
  // it and they scroll with it.
  ui->itemOptionContents = options->content->gameObject();

  // The registration strip: the bar's slots, tapped to register; it covers
  // the last option lines while it shows.
  GameObject* strip = Box(d, "QuickSlot", TopLeft(8, 254, 284, 38));
  engine::Image* stripBack = strip->AddComponent<engine::Image>();
  stripBack->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "Panel");
  stripBack->type = engine::Image::Type::Sliced;
  // The layout group spaces and centres the buttons, so Start can add as many as there are quick
  // slots without placing them.
  auto* row = strip->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 6;
  row->childAlignment = TextAnchor::MiddleCenter;
  ui->quickSlot = strip;
  // Hidden until ClickRegist opens it or a redraw finds the selected item registered.
  strip->SetActive(false);

  // One action button at a time, indexed by ItemButtonType.
  struct Action {
    const char* name;
    const char* key;
    void (InventoryUI::*handler)();
  };
  // The order has to match the values of ItemButtonType, because ShowItemButton compares the index
  // with the enum. A new action needs the same place in both.
  const Action actions[] = {
      {"Equip", "Equip", &InventoryUI::ClickEquip},    {"Unequip", "Unequip", &InventoryUI::ClickUnequip},
      {"Use", "Use", &InventoryUI::ClickUse},          {"Regist", "Register", &InventoryUI::ClickRegist},
      {"Cancel", "Cancel", &InventoryUI::ClickCancel}, {"Unregist", "Unregister", &InventoryUI::ClickUnregist}};
  for (const Action& a : actions) {
    // All the action buttons share this one spot, so two visible at once would overlap. They start
    // hidden, and UpdateItemInfo shows the fitting one.
    engine::Button* b = TextButton(d, std::string(a.name) + "Button", a.key, TopLeft(8, 298, 92, 26), ui, a.handler);
    ui->itemButtons.emplace_back(b->gameObject());
    b->gameObject()->SetActive(false);
  }
  // Split and Remove have spots of their own beside the action button. Three widths of 92 with
  // gaps of 4 fill x 8 to 292.
  ui->itemSpliteButton =
      TextButton(d, "SplitButton", "Split", TopLeft(104, 298, 92, 26), ui, &InventoryUI::ClickSpliteItem)->gameObject();
  ui->itemRemoveButton = TextButton(d, "RemoveButton", "Remove", TopLeft(200, 298, 92, 26), ui,
                                    &InventoryUI::ClickRemoveItem, widgets::ButtonStyle::Warning)
                             ->gameObject();
  // The panel opens on the sheet; ClickSlot activates the detail.
  info->SetActive(false);
}

// The bag: tabs, the tile grid, the counters and the extension.
void BuildBag(InventoryUI* ui, Transform* w) {
  GameObject* bag = Box(w, "Bag", TopLeft(314, 8, 306, 332));
  Transform* b = bag->transform();
  widgets::PlacedLabel(b, "Title", "InventoryUI_Title", TopLeft(196, 4, 80, 20), TextAnchor::MiddleRight, 16,
                       Color{1, 0.86f, 0.45f, 1});
  IconButton(b, "CloseButton", "Sprites/Icons/Menu", "Close", TopLeft(282, 0, 24, 24), ui, &InventoryUI::ClickClose);

  // Tab 0 carries a caption, the others an icon.
  const char* icons[] = {nullptr, "BronzeSword", "SmallRedPotion"};
  for (int i = 0; i < EnumCount<InvetoryTab>(); ++i) {
    const std::string name = "Tab" + std::string(EnumName(static_cast<InvetoryTab>(i)));
    // Tabs are 60 wide at steps of 62, so the three end at 184, before the title at 196.
    engine::Image* face = widgets::Panel(b, name, TopLeft(i * 62.0f, 0, 60, 26), "Button");
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // i is captured by value; each tab keeps its own number after the loop moves on.
    button->onClick.Connect(ui, [ui, i] { ui->ClickTab(i); });
    // At 64 by 30 around a 60 by 26 face, the focus stands out 2 on each side. Its centre is not
    // filled, so the tab stays readable, and it lets taps through to the button.
    engine::Image* focus = widgets::Panel(face->transform(), "Focus", {{0.5f, 0.5f}, {0, 0}, {64, 30}}, "Slot");
    focus->color = {1, 0.86f, 0.45f, 1};
    focus->fillCenter = false;
    focus->raycastTarget = false;
    ui->tabFocus.emplace_back(focus->gameObject());
    if (!icons[i]) {
      engine::Text* caption = widgets::PlacedLabel(face->transform(), "Caption", "Tab_All",
                                                   {{0.5f, 0.5f}, {0, 1}, {58, 16}}, TextAnchor::MiddleCenter);
      caption->wrap = false;
      ui->tabIcon.emplace_back(caption->gameObject());
    } else {
      GameObject* icon = Box(face->transform(), "Icon", {{0.5f, 0.5f}, {0, 1}, {16, 16}});
      auto* image = icon->AddComponent<engine::Image>();
      image->sprite = engine::Sprites::Load(std::string("Sprites/Icons/Item/") + icons[i]);
      image->raycastTarget = false;
      // Caption and icon go into the same list because UpdateUI tints either one through its
      // Graphic component.
      ui->tabIcon.emplace_back(icon);
    }
  }

  widgets::ScrollListLayout layout;
  layout.cellSize = {kTile, kTile};
  layout.spacing = {kGap, kGap};
  layout.padding = {3, 3, 3, 3};
  // Seven tiles take 7 * 40 + 6 * 2 + 3 + 3 = 298 of the 306 available. Changing kTile, kGap or
  // the padding means checking this sum again.
  layout.columns = 7;
  layout.background = {0, 0, 0, 0.25f};
  auto* grid = widgets::CreateScrollList(b, "Contents", TopLeft(0, 32, 306, 264), layout);
  // Parent of the tiles added by AddTiles; ClickTab also starts from it to find the ScrollRect it
  // scrolls to the top.
  ui->contents = grid->content->gameObject();

  Caption(b, "Weight", TopLeft(0, 306, 64, 20));
  ui->weight = Value(b, "WeightText", TopLeft(64, 306, 64, 20), TextAnchor::MiddleLeft);
  ui->count = Value(b, "CountText", TopLeft(150, 306, 100, 20));
  IconButton(b, "ExtendButton", "Sprites/Icons/Menu", "Inventory", TopLeft(258, 304, 48, 26), ui,
             &InventoryUI::ClickExtendInventory);
}

}  // namespace

GameObject* BuildInventoryUI(Transform* parent) {
  widgets::WindowFrame f = widgets::CreateWindowFrame("InventoryUI", parent, kWindow);
  // The panel opener dims what lies behind; the root only takes the taps.
  f.root->GetComponent<engine::Image>()->color = Color::Clear();
  // The component has to exist before the builders run, because they fill its fields and connect
  // buttons to it.
  auto* ui = f.root->AddComponent<InventoryUI>();
  // The order also sets what lies on top: the detail is created after the sheet and so covers it.
  BuildSheet(ui, f.window->transform());
  BuildDetail(ui, f.window->transform());
  BuildBag(ui, f.window->transform());
  return f.root;
}

// The path is the panel folder plus kTemplateName, so whoever opens the panel must ask for that
// same combination.
void RegisterItemTemplates(engine::World& world) {
  world.RegisterTemplate(std::string(UIManager::kPanelFolder) + InventoryUI::kTemplateName, BuildInventoryUI);
}
