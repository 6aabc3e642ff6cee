/*
 * Builds the object tree of the HUD in code and wires it to the components that run it. BuildHud
 * creates each part under the canvas, stores the labels, bars and switchable objects in the
 * UIManager, and returns the few parts that other code has to connect. Later siblings cover
 * earlier ones, so the order of creation is also the order of layers. The values shown here are
 * placeholders until the UIManager's update methods write real ones. RegisterHudTemplates is
 * separate: it registers the builders that UIManager later calls by name for log lines and the two
 * placeholder panels.
 */
#include "ui/hud/hud.h"

#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/locale/localized_string.h"
#include "ui/hud/log_list_item.h"
#include "ui/hud/menu_ui.h"
#include "ui/hud/ui_manager.h"
#include "ui/panels/placeholder_panels.h"
#include "ui/popup_window.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectOf;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;
using widgets::Placement;

namespace {

constexpr const char* kHudSheet = "Sprites/UI/Hud";

// A HUD piece from the HUD sheet, else the toolkit's sprite of the same role.
engine::SpritePtr HudSprite(const std::string& name, const std::string& fallback) {
  if (auto s = engine::Sprites::Find(kHudSheet, name)) return s;
  // This lookup can come back empty as well; AddImage accepts that and leaves the image unsliced.
  return engine::Sprites::Find(widgets::kToolkitSheet, fallback);
}

// Slicing keeps the border of a sprite at its size while the middle stretches, so one frame sprite
// serves boxes of many sizes. With blocks false the image ignores the pointer, and a tap on it
// reaches whatever lies beneath.
Image* AddImage(GameObject* go, engine::SpritePtr sprite, bool sliced, bool blocks) {
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  if (sliced && img->sprite) img->type = Image::Type::Sliced;
  img->raycastTarget = blocks;
  return img;
}

// The anchor is a fraction of the parent, with {0, 1} its top left and {1, 0} its bottom right,
// and the position is an offset from there with y growing upwards. Status at {4, -4} therefore
// sits 4 units in from the top left corner both ways.
GameObject* Box(Transform* parent, const std::string& name, const Placement& at) {
  GameObject* go = engine::CreateUIObject(name, parent);
  RectOf(go)->Place(at.anchor, at.position, at.size);
  return go;
}

// A bar that shows a value: frame, fill, and its label on top. It takes no
// pointer, or a player could drag their own health.
engine::Slider* HudBar(Transform* parent, const std::string& name, const Placement& at, const std::string& art,
                       Color fallback, Text** label) {
  GameObject* go = Box(parent, name, at);
  AddImage(go, HudSprite(art + "BarFrame", "BarFrame"), true, false);
  auto* slider = go->AddComponent<engine::Slider>();
  slider->interactable = false;
  GameObject* area = engine::CreateUIObject("Fill Area", go->transform());
  RectOf(area)->Stretch(1);
  GameObject* fillGo = engine::CreateUIObject("Fill", area->transform());
  RectOf(fillGo)->Stretch();
  Image* fillImg = AddImage(fillGo, engine::Sprites::Find(kHudSheet, art + "BarFill"), false, false);
  if (!fillImg->sprite) {
    fillImg->sprite = engine::Sprites::Find(widgets::kToolkitSheet, "White");
    fillImg->color = fallback;
  }
  slider->fillRect = RectOf(fillGo);
  // A placeholder range; ShowBar and UpdateExpBar set the real maximum each time they update the
  // bar.
  slider->SetMaxValue(1);
  *label = widgets::PlainLabel(go->transform(), "", {{0.5f, 0.5f}, {0, 0}, at.size}, TextAnchor::MiddleCenter);
  (*label)->wrap = false;
  return slider;
}

// A label bound to the string table whose key code sets later.
Text* BoundLabel(Transform* parent, const std::string& name, const Placement& at, TextAnchor align) {
  Text* t = widgets::PlacedLabel(parent, name, "", at, align);
  // UIManager supplies the key through SetLabelKey, in UpdateMapInfo for the map's name and in
  // UpdateMissionInfoUI for the mission's map.
  t->wrap = false;
  return t;
}

// An icon of the HUD, with a plain swatch in its place while the sprite is missing.
Image* Icon(Transform* parent, const std::string& name, const std::string& path, const Placement& at, Color swatch) {
  GameObject* go = Box(parent, name, at);
  Image* img = AddImage(go, engine::Sprites::Load(path), false, false);
  // The swatch colour is applied only without a sprite, since it would tint a real icon.
  if (!img->sprite) img->color = swatch;
  img->preserveAspect = true;
  return img;
}

engine::Button* MenuButton(Transform* parent, const std::string& name, const std::string& captionKey) {
  engine::Button* b = widgets::CreateTextButton(name, parent, captionKey);
  return b;
}

// One object per line (label, binding and line together): the log may hold a hundred.
void BuildLogLine(LogListItem*& item, Transform* parent) {
  // The key stays empty until LogListItem::Show sets it. Show looks for the string binding on the
  // object of this label, so the two have to stay together.
  Text* t = widgets::CreateLocalizedLabel("LogListItem", parent, "");
  // The layout group of the log does not control widths, so the line needs a size of its own. At
  // 16 high, seven lines fill the 112 units of the log box if the group adds no spacing.
  engine::RectOf(t)->sizeDelta = {200, 16};
  t->alignment = TextAnchor::MiddleLeft;
  t->wrap = false;
  t->color = {1, 0.95f, 0.7f, 1};
  item = t->gameObject()->AddComponent<LogListItem>();
  item->logText = t;
}

// A panel that is only a title and a close button for now.
template <class PanelClass>
GameObject* BuildPlaceholderPanel(const std::string& name, const std::string& titleKey, Transform* parent) {
  widgets::WindowFrame frame = widgets::CreateWindowFrame(name, parent, {360, 220});
  // The component goes on the frame's root, which is also the object returned. OpenPanel attaches
  // the backdrop's component to that same object, so removing the root removes the backdrop too.
  auto* panel = frame.root->AddComponent<PanelClass>();
  widgets::PlacedLabel(frame.window->transform(), "Title", titleKey, {{0.5f, 1}, {0, -18}, {320, 20}},
                       TextAnchor::MiddleCenter, 16, {1, 0.86f, 0.45f, 1});
  engine::Button* close =
      widgets::PlacedButton(frame.window->transform(), "CloseButton", "Close", {{0.5f, 0}, {0, 22}, {120, 28}});
  PopupWindow::Bind(close, panel, &PanelClass::ClickClose);
  return frame.root;
}

}  // namespace

Hud BuildHud(Transform* canvas) {
  Hud hud;
  // Buttons that follow world objects (gates, townspeople) lie under the HUD.
  RectOf(engine::CreateUIObject("WorldButtons", canvas))->Stretch();
  GameObject* root = engine::CreateUIObject("HUD", canvas);
  RectOf(root)->Stretch();
  Transform* r = root->transform();
  auto* ui = root->AddComponent<UIManager>();
  hud.manager = ui;
  ui->tabColor = {Color{0.62f, 0.62f, 0.68f, 1}, Color{1, 0.86f, 0.45f, 1}};
  ui->tierColor = {Color{0.93f, 0.93f, 0.9f, 1}, Color{0.47f, 0.85f, 0.42f, 1}, Color{0.38f, 0.62f, 1, 1},
                   Color{0.78f, 0.48f, 0.96f, 1}, Color{1, 0.66f, 0.22f, 1}};

  // Status: level badge and the three bars, top left.
  GameObject* status = Box(r, "Status", {{0, 1}, {4, -4}, {190, 58}});
  AddImage(status, HudSprite("TrackerFrame", "Panel"), true, false);
  GameObject* badge = Box(status->transform(), "Level", {{0, 1}, {4, -4}, {34, 50}});
  AddImage(badge, HudSprite("Badge", "Slot"), true, false);
  widgets::PlainLabel(badge->transform(), "Lv", {{0.5f, 1}, {0, -4}, {34, 16}}, TextAnchor::MiddleCenter);
  ui->levelText = widgets::PlainLabel(badge->transform(), "", {{0.5f, 0}, {0, 6}, {34, 16}}, TextAnchor::MiddleCenter);
  // Each HudBar call overwrites this pointer, so it has to be copied into its UIManager field
  // before the next bar is built.
  Text* label = nullptr;
  ui->healthBar =
      HudBar(status->transform(), "HealthBar", {{0, 1}, {42, -5}, {144, 15}}, "Hp", {0.85f, 0.2f, 0.2f, 1}, &label);
  ui->healthText = label;
  // The bars are 17 apart, 15 of height and a gap of 2, which gives the offsets -5, -22 and -39.
  ui->manaBar =
      HudBar(status->transform(), "ManaBar", {{0, 1}, {42, -22}, {144, 15}}, "Mp", {0.25f, 0.45f, 0.9f, 1}, &label);
  ui->manaText = label;
  ui->expBar =
      HudBar(status->transform(), "ExpBar", {{0, 1}, {42, -39}, {144, 14}}, "Exp", {0.9f, 0.75f, 0.2f, 1}, &label);
  ui->expText = label;

  // The map's name and the dungeon timer, top centre.
  GameObject* mapName = Box(r, "MapName", {{0.5f, 1}, {0, -4}, {180, 22}});
  AddImage(mapName, HudSprite("TimerFrame", "Panel"), true, false);
  ui->mapNameText =
      BoundLabel(mapName->transform(), "Text", {{0.5f, 0.5f}, {0, 1}, {172, 18}}, TextAnchor::MiddleCenter);
  GameObject* timer = Box(r, "DungeonTimer", {{0.5f, 1}, {0, -30}, {80, 22}});
  AddImage(timer, HudSprite("TimerFrame", "Panel"), true, false);
  // Both the box and its text are kept: SetActiveDungeonTimer switches the box, and
  // UpdateDungeonTimer writes the text.
  ui->dungeonTimer = timer;
  ui->dungeonTimerText =
      widgets::PlainLabel(timer->transform(), "00:00", {{0.5f, 0.5f}, {0, 1}, {76, 18}}, TextAnchor::MiddleCenter);
  timer->SetActive(false);

  // Purse, top right.
  GameObject* purse = Box(r, "Purse", {{1, 1}, {-4, -4}, {150, 22}});
  AddImage(purse, HudSprite("TrackerFrame", "Panel"), true, false);
  Transform* p = purse->transform();
  Icon(p, "GoldIcon", "Sprites/Icons/Currency/Gold", {{0, 0.5f}, {8, 0}, {16, 16}}, {0.95f, 0.8f, 0.25f, 1});
  ui->goldText = widgets::PlainLabel(p, "0", {{0, 0.5f}, {28, 1}, {50, 16}}, TextAnchor::MiddleLeft);
  // PlainLabel takes no object name, so the name by which the purse's amounts are found is set
  // afterwards.
  ui->goldText->gameObject()->name = "Gold";
  Icon(p, "GemIcon", "Sprites/Icons/Currency/Gem", {{0, 0.5f}, {82, 0}, {16, 16}}, {0.45f, 0.8f, 0.95f, 1});
  ui->gemText = widgets::PlainLabel(p, "0", {{0, 0.5f}, {102, 1}, {44, 16}}, TextAnchor::MiddleLeft);
  ui->gemText->gameObject()->name = "Gem";

  // The side menu under the purse: two buttons always, the rest when expanded.
  GameObject* menuGo = Box(r, "Menu", {{1, 1}, {-4, -30}, {142, 110}});
  // With the pivot in the top right corner, the offset {-4, -30} places that corner, and the menu
  // extends to the left and downwards from it.
  RectOf(menuGo)->pivot = {1, 1};
  auto* grid = menuGo->AddComponent<engine::GridLayoutGroup>();
  // Two columns take 70 + 2 + 70 = 142, the width of the box. Ten buttons make five rows, 5 * 20 +
  // 4 * 2 = 108, which fits its height of 110.
  grid->cellSize = {70, 20};
  grid->spacing = {2, 2};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // MenuUI::UpdateMenuUI reads this number as the count of buttons that stay visible when the menu
  // is folded. Changing the columns therefore changes that count too.
  grid->constraintCount = 2;
  auto* menu = menuGo->AddComponent<MenuUI>();
  hud.menu = menu;
  struct Entry {
    const char* name;
    const char* caption;
    void (MenuUI::*click)();
  };
  // The order matters: the first two entries form the top row and remain when the menu is folded,
  // so here these are the inventory and magic buttons.
  const Entry entries[] = {
      {"MenuInventory", "Menu_Inventory", &MenuUI::ClickMenuInventory},
      {"MenuMagic", "Menu_Magic", &MenuUI::ClickMenuMagic},
      {"MenuQuest", "Menu_Quest", &MenuUI::ClickMenuQuest},
      {"MenuShop", "Menu_Shop", &MenuUI::ClickMenuShop},
      {"MenuShapeChange", "Menu_ShapeChange", &MenuUI::ClickMenuShapeChange},
      {"MenuFriend", "Menu_Friend", &MenuUI::ClickMenuFriend},
      {"MenuPet", "Menu_Pet", &MenuUI::ClickMenuPet},
      {"MenuPost", "Menu_Post", &MenuUI::ClickMenuPost},
      {"MenuSettings", "Menu_Settings", &MenuUI::ClickMenuSettings},
      {"MenuRestart", "Menu_Restart", &MenuUI::ClickMenuRestart},
  };
  for (const Entry& e : entries) {
    engine::Button* b = MenuButton(menuGo->transform(), e.name, e.caption);
    // The member pointer is copied for the lambda to hold. Capturing e by reference would leave it
    // pointing into the local table, which is gone once BuildHud returns.
    auto click = e.click;
    b->onClick.Connect(menu, [menu, click] { (menu->*click)(); });
  }
  // Centred under the right column and 3 below the first row: the menu starts at -30, a row is 20
  // high, so the row ends at -50 and this button starts at -53. It is a child of the HUD root and
  // not of the menu, or the grid would lay it out as one more entry.
  engine::Button* expand = widgets::PlacedButton(r, "MenuExpand", "Menu_Expand", {{1, 1}, {-39, -53}, {70, 18}});
  RectOf(expand)->pivot = {0.5f, 1};
  expand->onClick.Connect(menu, [menu] { menu->ClickMenuExpand(); });
  menu->expandMenu = expand->gameObject();
  // This one sits 3 below the full menu, which ends at -30 - 108 = -138. It calls the same toggle
  // as the expand button; both are active until MenuUI::Start hides the one that does not apply.
  engine::Button* close = widgets::PlacedButton(r, "MenuClose", "Menu_Close", {{1, 1}, {-39, -141}, {70, 18}});
  RectOf(close)->pivot = {0.5f, 1};
  close->onClick.Connect(menu, [menu] { menu->ClickMenuExpand(); });
  menu->closeMenu = close->gameObject();

  // Trackers under the status.
  GameObject* mission = Box(r, "MissionInfo", {{0, 1}, {4, -66}, {190, 38}});
  RectOf(mission)->pivot = {0, 1};
  AddImage(mission, HudSprite("TrackerFrame", "Panel"), true, false);
  ui->missionMap = BoundLabel(mission->transform(), "Map", {{0, 1}, {8, -4}, {176, 16}}, TextAnchor::MiddleLeft);
  RectOf(ui->missionMap.get())->pivot = {0, 1};
  ui->missionMap->color = {1, 0.86f, 0.45f, 1};
  ui->missionTarget =
      widgets::PlainLabel(mission->transform(), "", {{0, 1}, {8, -19}, {176, 16}}, TextAnchor::MiddleLeft);
  RectOf(ui->missionTarget.get())->pivot = {0, 1};
  ui->missionTarget->wrap = false;
  ui->missionInfo = mission;
  // Hidden until UpdateMissionInfoUI finds an ongoing mission.
  mission->SetActive(false);
  GameObject* quest = Box(r, "QuestNavigation", {{0, 1}, {4, -108}, {190, 44}});
  RectOf(quest)->pivot = {0, 1};
  // Only an empty, hidden box is made here. UpdateQuestNavigationUI shows it while a quest is in
  // progress and fills it through a QuestNavigationUI component, if the box has one.
  ui->questNavigation = quest;
  quest->SetActive(false);

  // The acquisition log, newest at the bottom; older lines run out of the top.
  GameObject* log = Box(r, "LogContents", {{0, 0}, {4, 96}, {220, 112}});  // clear of the stick
  RectOf(log)->pivot = {0, 0};
  // The lines are aligned to the bottom, so a full log grows past the upper edge; the mask cuts
  // off what lies outside the box.
  log->AddComponent<engine::RectMask2D>();
  auto* lines = log->AddComponent<engine::VerticalLayoutGroup>();
  lines->childAlignment = TextAnchor::LowerLeft;
  lines->childControlWidth = false;  // every line has its own size: nothing to measure per frame
  ui->logContents = log;

  // Quick slots, bottom centre (the bar itself is built with the quick slots).
  GameObject* slots = Box(r, "QuickSlot", {{0.5f, 0}, {0, 24}, {240, 40}});
  hud.quickSlot = slots->transform();

  // The action button, bottom right.
  GameObject* action = Box(r, "ActionButton", {{1, 0}, {-36, 36}, {40, 40}});
  // Unlike the decorative frames, this image must take the pointer, because the button is pressed
  // through it.
  Image* face = AddImage(action, HudSprite("ActionButton", "Button"), true, true);
  hud.actionButton = action->AddComponent<engine::Button>();
  hud.actionButton->targetGraphic = face;
  GameObject* icon = Box(action->transform(), "Icon", {{0.5f, 0.5f}, {0, 1}, {16, 16}});
  // The icon starts without a sprite; UpdateActionButton loads the one for the current action when
  // it shows the button.
  Image* iconImg = AddImage(icon, nullptr, false, false);
  iconImg->preserveAspect = true;
  ui->actionButton = action;
  ui->actionButtonIcon = iconImg;
  action->SetActive(false);

  // The stick the hero reads, bottom left.
  GameObject* stickGo = Box(r, "Joystick", {{0, 0}, {40, 40}, {48, 48}});
  // The base takes the pointer because the joystick component sits on this object.
  AddImage(stickGo, HudSprite("JoystickBase", "JoystickBase"), false, true)->color = {1, 1, 1, 0.8f};
  GameObject* knob = engine::CreateUIObject("Knob", stickGo->transform());
  RectOf(knob)->sizeDelta = {24, 24};
  // The knob lets the pointer through, so a press on it still lands on the base beneath.
  AddImage(knob, HudSprite("JoystickKnob", "JoystickKnob"), false, false);
  hud.joystick = stickGo->AddComponent<engine::Joystick>();
  hud.joystick->handle = RectOf(knob);

  // Panels over the HUD, the loading overlay over the panels, windows on top.
  widgets::CreateHolders(canvas, {"PanelHolder", "DialogHolder"});
  // The holder did not exist yet when the UIManager was added above, so a search by name in its
  // Awake could not have found it at that point. Setting the field here makes the panels
  // independent of when Awake runs.
  ui->panelHolder = engine::GameObject::Find("PanelHolder");
  GameObject* loading = engine::CreateUIObject("Loading", canvas);
  RectOf(loading)->Stretch();
  // A dim image over the whole canvas that takes the pointer: while it is active, the HUD and the
  // panels below get no taps. Popups and toasts are created after it and stay usable.
  AddImage(loading, nullptr, false, true)->color = widgets::kDimColor;
  widgets::PlacedLabel(loading->transform(), "Text", "Loading", {{0.5f, 0.5f}, {0, 0}, {300, 20}},
                       TextAnchor::MiddleCenter);
  ui->loading = loading;
  loading->SetActive(false);
  widgets::CreateHolders(canvas, {"PopupHolder", "ToastHolder"});
  return hud;
}

// The builders run when a template is instantiated, not here, so this has to be called before the
// first log line or panel is asked for. The panel names must equal those that ShowPetUI and
// ShowQuestUI pass to OpenPanel, which puts the same folder in front.
void RegisterHudTemplates(engine::World& world) {
  world.RegisterTemplate(UIManager::kLogListItemTemplate, [](Transform* parent) {
    LogListItem* item = nullptr;
    BuildLogLine(item, parent);
    return item->gameObject();
  });
  world.RegisterTemplate(std::string(UIManager::kPanelFolder) + "PetUI", [](Transform* parent) {
    return BuildPlaceholderPanel<PetUI>("PetUI", "PetUI_Title", parent);
  });
  world.RegisterTemplate(std::string(UIManager::kPanelFolder) + "QuestUI", [](Transform* parent) {
    return BuildPlaceholderPanel<QuestUI>("QuestUI", "QuestUI_Title", parent);
  });
}
