// The teleport panel, its area row and its stage, difficulty and drop-preview slots, built in code.
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/panel_parts.h"
#include "progression/teleport_ui.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/scroll_list.h"
#include "ui/widgets/window_frame.h"

using engine::GameObject;
using engine::RectOf;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;
using namespace panel_parts;

namespace {

// Layout in logical pixels (the screen is 640x360).
constexpr Vec2 kWindow{600, 336};
constexpr Vec2 kAreaRow{204, 32};
// Five slots with the row's spacing of 10 take 300 of the 332 available; a sixth would need 362.
constexpr Vec2 kStageSlot{52, 52};
// Three slots with spacing 8 take 328 of the 332 available, so a wider slot or a fourth one no
// longer fits.
constexpr Vec2 kDungeonSlot{104, 124};
// All three detail panes use this size. From kDetailLeft it reaches 232 + 352 = 584, which leaves
// a margin of 16 in the 600 wide window.
constexpr Vec2 kPane{352, 178};
constexpr float kDetailLeft = 232;
constexpr engine::Color kOpenColor{0.55f, 0.9f, 0.45f, 1};
constexpr engine::Color kLockedColor{1, 0.45f, 0.4f, 1};

engine::SpritePtr SlotIcon(const char* name) { return engine::Sprites::Find(kSlotSheet, name); }

// A dark veil with a lock in the middle, over a locked row or slot.
GameObject* LockVeil(Transform* parent, float lockSize) {
  engine::Image* veil = Cover(parent, "Locked", TravelSprite("LockedShade"), false);
  // The lock is the veil's first child, and BuildMapListItem finds it by that index. As a child it
  // also shows and hides with the veil.
  Picture(veil->transform(), "Lock", {{0.5f, 0.5f}, {0, 0}, {lockSize, lockSize}}, SlotIcon("Lock"));
  return veil->gameObject();
}

GameObject* FocusFrame(Transform* parent) {
  engine::Image* focus = Cover(parent, "Focus", TravelSprite("Focus"), true);
  // Only the border is drawn, so the row or slot inside the frame stays visible.
  focus->fillCenter = false;
  return focus->gameObject();
}

// A grid of item tiles under a heading.
GameObject* DropRow(Transform* parent, const std::string& name, const char* headingKey, float top) {
  Caption(parent, name + "Heading", headingKey, {{0, 1}, {8, -top}, {300, 16}}, TextAnchor::MiddleLeft, kTitleColor);
  // Offsets run down from the parent's top edge: the heading takes 16 and the grid starts 20 below
  // `top`. The height of 64 holds two rows of 32 wide tiles.
  GameObject* row = Box(parent, name, {{0, 1}, {8, -top - 20}, {kPane.x - 16, 64}});
  auto* grid = row->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {32, 32};
  grid->spacing = {4, 0};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Nine tiles of 32 with gaps of 4 take 320 of the 336 wide row; ten would need 356.
  grid->constraintCount = 9;
  return row;
}

}  // namespace

GameObject* BuildMapListItem(Transform* parent) {
  GameObject* go = engine::CreateUIObject("MapListItem", parent);
  RectOf(go)->sizeDelta = kAreaRow;
  auto* row = go->AddComponent<MapListItem>();
  // Both frames are kept on the row so that its look can be switched later; it starts with the
  // normal one.
  row->normalMapFrame = TravelSprite("AreaFrame");
  row->currentMapFrame = TravelSprite("AreaFrameBoss");
  auto* frame = go->AddComponent<engine::Image>();
  frame->sprite = row->normalMapFrame;
  if (frame->sprite) frame->type = engine::Image::Type::Sliced;
  row->frameImage = frame;
  row->button = go->AddComponent<engine::Button>();
  Transform* t = go->transform();
  row->mapNameText = Caption(t, "MapName", "", {{0, 0.5f}, {8, 0}, {150, 18}}, TextAnchor::MiddleLeft);
  // The boss icon and the level badge below share the same right offset of 24, which clears the 16
  // wide lock at offset 6. They cover each other if both are shown.
  row->bossImage = Picture(t, "Boss", {{1, 0.5f}, {-24, 0}, {16, 16}}, SlotIcon("Boss"))->gameObject();
  row->locked = LockVeil(t, 16);
  // LockVeil centres its lock, which would put it over the area name; here it moves to the right
  // edge. This relies on the lock being child 0 of the veil.
  RectOf(row->locked->transform()->GetChild(0)->gameObject())->Place({1, 0.5f}, {-6, 0}, {16, 16});
  GameObject* badge = Box(t, "UnlockLevel", {{1, 0.5f}, {-24, 0}, {58, 18}});
  Cover(badge->transform(), "Frame", TravelSprite("LevelBadge"), true);
  row->unlockLevelText = Caption(badge->transform(), "Text", "TeleportUI_Level", {{0.5f, 0.5f}, {0, 1}, {58, 16}},
                                 TextAnchor::MiddleCenter, engine::Color::White());
  row->unlockLevel = badge;
  // Added after the veil, so the focus border lies over the shade of a locked row.
  row->focus = FocusFrame(t);
  return go;
}

GameObject* BuildStageSlotItem(Transform* parent) {
  GameObject* go = engine::CreateUIObject("StageSlotItem", parent);
  RectOf(go)->sizeDelta = kStageSlot;
  auto* slot = go->AddComponent<StageSlotItem>();
  // The slot carries one frame for each of its three states and starts with the locked one.
  slot->lockedFrame = TravelSprite("StageLocked");
  slot->unlockFrame = TravelSprite("StageOpen");
  slot->currentFrame = TravelSprite("StageCurrent");
  auto* frame = go->AddComponent<engine::Image>();
  frame->sprite = slot->lockedFrame;
  if (frame->sprite) frame->type = engine::Image::Type::Sliced;
  slot->frame = frame;
  slot->button = go->AddComponent<engine::Button>();
  slot->stageNumber = Figure(go->transform(), "StageNumber", {{0.5f, 0.5f}, {0, 1}, kStageSlot},
                             TextAnchor::MiddleCenter, engine::Color::White());
  // Just the lock, without the shade LockVeil adds, since this slot has a frame of its own for the
  // locked state.
  slot->locked = Picture(go->transform(), "Locked", {{0.5f, 0.5f}, {0, 0}, {24, 24}}, SlotIcon("Lock"))->gameObject();
  slot->focus = FocusFrame(go->transform());
  return go;
}

GameObject* BuildDungeonSlotItem(Transform* parent) {
  GameObject* go = engine::CreateUIObject("DungeonSlotItem", parent);
  RectOf(go)->sizeDelta = kDungeonSlot;
  auto* slot = go->AddComponent<DungeonSlotItem>();
  auto* frame = go->AddComponent<engine::Image>();
  frame->sprite = TravelSprite("AreaFrame");
  if (frame->sprite) frame->type = engine::Image::Type::Sliced;
  slot->button = go->AddComponent<engine::Button>();
  Transform* t = go->transform();
  slot->dungeonDifficultyText =
      Caption(t, "Difficulty", "", {{0.5f, 1}, {0, -8}, {kDungeonSlot.x - 8, 18}}, TextAnchor::MiddleCenter, kTitleColor);
  slot->rewardText =
      Caption(t, "RewardText", "TeleportUI_Reward", {{0.5f, 1}, {0, -34}, {kDungeonSlot.x - 8, 16}},
              TextAnchor::MiddleCenter, kSubtleColor);
  // The tile comes with its own name and place, so both are set afterwards. Its bottom offset of
  // 18 and height of 40 put its top 66 below the slot's top edge, clear of the caption that ends
  // at 50.
  GameObject* tile = BuildItemSlotItem(t);
  tile->name = "Reward";
  RectOf(tile)->Place({0.5f, 0}, {0, 18}, {40, 40});
  slot->reward = tile->GetComponent<ItemSlotItem>();
  // Made after the tile and the captions so that the shade covers them too.
  slot->locked = LockVeil(t, 32);
  slot->focus = FocusFrame(t);
  return go;
}

GameObject* BuildWholeFieldSlotItem(Transform* parent) {
  GameObject* go = engine::CreateUIObject("WholeFieldSlotItem", parent);
  RectOf(go)->sizeDelta = kPane;
  auto* slot = go->AddComponent<WholeFieldSlotItem>();
  slot->button = go->AddComponent<engine::Button>();
  // An invisible image gives the button a surface to be tapped over the whole pane.
  go->AddComponent<engine::Image>()->color = engine::Color::Clear();
  // The two blocks just fill the pane: the first ends at 8 + 20 + 64 = 92, the second at 94 + 20 +
  // 64 = 178, which is kPane's height. Making either taller needs a taller pane.
  slot->bossDropContents = DropRow(go->transform(), "BossDropContents", "TeleportUI_BossDrop", 8);
  slot->normalDropContents = DropRow(go->transform(), "NormalDropContents", "TeleportUI_MonsterDrop", 94);
  return go;
}

GameObject* BuildTeleportUI(Transform* parent) {
  widgets::WindowFrame frame = widgets::CreateWindowFrame(TeleportUI::kTemplateName, parent, kWindow);
  // The panel opener dims the screen already; the root only takes the taps.
  if (auto* dim = frame.root->GetComponent<engine::Image>()) dim->color = engine::Color::Clear();
  // The component sits on the root, while everything visible is built under the window.
  auto* panel = frame.root->AddComponent<TeleportUI>();
  Transform* w = frame.window->transform();

  Caption(w, "Title", "TeleportUI_Title", {{0, 1}, {20, -12}, {200, 20}}, TextAnchor::MiddleLeft, kTitleColor);
  // What the player owns: dungeon keys and teleport stones.
  panel->currentDungeonCostIcon = Picture(w, "KeyIcon", {{1, 1}, {-234, -12}, {18, 18}}, nullptr);
  panel->currentDungeonCostText = Figure(w, "KeyCount", {{1, 1}, {-170, -13}, {40, 16}}, TextAnchor::MiddleLeft);
  // The cost icons are built without a sprite, so a picture has to be set before they show
  // anything. Each icon and count is placed from the right edge; the last count ends at 84, just
  // left of the close button, which spans 76 to 12.
  panel->currentCostIcon = Picture(w, "StoneIcon", {{1, 1}, {-146, -12}, {18, 18}}, nullptr);
  panel->currentCostText = Figure(w, "StoneCount", {{1, 1}, {-84, -13}, {40, 16}}, TextAnchor::MiddleLeft);
  engine::Button* close = widgets::PlacedButton(w, "CloseButton", "Close", {{1, 1}, {-12, -10}, {64, 22}});
  PopupWindow::Bind(close, panel, &TeleportUI::ClickClose);

  // The two tabs.
  const char* tabKeys[] = {"TeleportUI_TabField", "TeleportUI_TabDungeon"};
  // Runs parallel to tabKeys. The loop goes over every TeleportTabType value, so a new value needs
  // an entry in both arrays or the index runs past their end.
  const char* tabIcons[] = {"Map", "Dungeon"};
  for (int i = 0; i < EnumCount<TeleportTabType>(); ++i) {
    // Each step of 102 is the tab's width of 98 plus a gap of 4, which puts the tabs at 16 and
    // 118.
    GameObject* tab = Box(w, "Tab" + std::to_string(i), {{0, 1}, {16 + i * 102.f, -38}, {98, 26}});
    auto* face = tab->AddComponent<engine::Image>();
    face->sprite = TravelSprite("TabIdle");
    if (face->sprite) face->type = engine::Image::Type::Sliced;
    auto* button = tab->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // `i` is captured by value, so each button passes its own tab index.
    button->onClick.Connect(panel, [panel, i] { panel->ClickTab(i); });
    // The focus, icon and name lists grow together, once per tab, so one index reaches all three
    // parts of a tab.
    panel->tabFocus.emplace_back(Cover(tab->transform(), "Focus", TravelSprite("TabFocus"), true)->gameObject());
    panel->tabIcon.emplace_back(Picture(tab->transform(), "Icon", {{0, 0.5f}, {6, 0}, {16, 16}},
                                        engine::Sprites::Find("Sprites/Icons/Menu", tabIcons[i])));
    panel->tabName.emplace_back(
        Caption(tab->transform(), "Name", tabKeys[i], {{0, 0.5f}, {26, 1}, {68, 18}}, TextAnchor::MiddleLeft));
  }

  // The areas of the open tab, on the left.
  widgets::ScrollListLayout layout;
  layout.cellSize = kAreaRow;
  layout.spacing = {0, 3};
  // The list starts 70 below the top and is 250 high, so it ends 16 above the window's lower edge.
  // Seven rows with gaps of 3 take 242; further ones are reached by scrolling.
  widgets::ScrollList* list =
      widgets::CreateScrollList(w, "Areas", {{0, 1}, {16, -70}, {kAreaRow.x + 4, 250}}, layout);
  // Clips rows scrolled out of the list, which would otherwise draw over the tabs and the window's
  // edge.
  list->gameObject()->AddComponent<engine::RectMask2D>();
  // Area rows belong under the scrolled content; placed under the list itself they would not move
  // with it.
  panel->contents = list->content->gameObject();

  // The selected area and stage, on the right.
  panel->mapNameText =
      Caption(w, "MapName", "", {{0, 1}, {kDetailLeft, -42}, {200, 18}}, TextAnchor::MiddleLeft, kTitleColor);
  // The unlocked and locked notes occupy the same box, so just one of them should be active at a
  // time.
  GameObject* unlocked = Box(w, "MapUnlock", {{1, 1}, {-16, -42}, {140, 18}});
  Caption(unlocked->transform(), "Text", "TeleportUI_Unlocked", {{1, 0.5f}, {0, 0}, {140, 18}},
          TextAnchor::MiddleRight, kOpenColor);
  panel->mapUnlock = unlocked;
  // The lock sits just before the word, whatever its length.
  GameObject* lockedNote = Box(w, "MapLocked", {{1, 1}, {-16, -42}, {140, 18}});
  auto* note = lockedNote->AddComponent<engine::HorizontalLayoutGroup>();
  note->childAlignment = TextAnchor::MiddleRight;
  // The layout sets the width of its children, so the word takes what its text needs and the lock
  // keeps its place beside it in every language.
  note->childControlWidth = true;
  note->spacing = 4;
  engine::Image* lock = Picture(lockedNote->transform(), "Lock", {{0, 0.5f}, {0, 0}, {16, 16}}, SlotIcon("Lock"));
  // Under a layout that controls widths, the size given to Picture does not hold; this keeps the
  // lock 16 wide.
  lock->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidth = 16;
  Caption(lockedNote->transform(), "Text", "TeleportUI_Locked", {{0, 0.5f}, {0, 0}, {120, 18}},
          TextAnchor::MiddleRight, kLockedColor);
  panel->mapLocked = lockedNote;

  // The three panes lie exactly on top of each other, so the view changes by activating one and
  // hiding the others.
  const widgets::Placement paneAt{{0, 1}, {kDetailLeft, -66}, kPane};
  auto pane = [&](const char* name) {
    GameObject* go = Box(w, name, paneAt);
    Cover(go->transform(), "Frame", TravelSprite("Pane"), true);
    return go;
  };
  GameObject* fieldPane = pane("Field");
  Caption(fieldPane->transform(), "Heading", "TeleportUI_Stages", {{0, 1}, {10, -8}, {300, 16}},
          TextAnchor::MiddleLeft, kSubtleColor);
  // Inset by 10 on both sides, hence the width of kPane.x - 20.
  GameObject* stages = Box(fieldPane->transform(), "StageContents", {{0, 1}, {10, -32}, {kPane.x - 20, kStageSlot.y}});
  auto* stageRow = stages->AddComponent<engine::HorizontalLayoutGroup>();
  stageRow->spacing = 10;
  panel->field = fieldPane;
  panel->stageContents = stages;

  GameObject* wholePane = pane("WholeField");
  panel->wholeField = wholePane;
  // As large as the pane, to match the slot from BuildWholeFieldSlotItem, whose root is also kPane
  // in size.
  panel->wholeFieldContents = Box(wholePane->transform(), "WholeFieldContents", {{0.5f, 0.5f}, {0, 0}, kPane});

  GameObject* dungeonPane = pane("Dungeon");
  GameObject* difficulties =
      Box(dungeonPane->transform(), "DungeonContents", {{0.5f, 0.5f}, {0, 0}, {kPane.x - 20, kDungeonSlot.y}});
  auto* difficultyRow = difficulties->AddComponent<engine::HorizontalLayoutGroup>();
  difficultyRow->spacing = 8;
  panel->dungeon = dungeonPane;
  panel->dungeonContents = difficulties;

  // The trip's price and the move.
  Caption(w, "CostCaption", "TeleportUI_Cost", {{0, 0}, {kDetailLeft, 22}, {90, 18}}, TextAnchor::MiddleLeft);
  GameObject* cost = BuildItemSlotItem(w);  // at its own size, where its count fits
  cost->name = "CostCharged";
  // Placed from the lower left corner: the caption ends at 232 + 90 = 322 and the tile starts at
  // 328. The move button starts at 464, which leaves the tile free on both sides.
  RectOf(cost)->Place({0, 0}, {kDetailLeft + 96, 12}, {40, 40});
  panel->costCharged = cost->GetComponent<ItemSlotItem>();
  panel->moveButton = widgets::PlacedButton(w, "MoveButton", "TeleportUI_Move", {{1, 0}, {-16, 16}, {120, 30}});
  // The root is returned, not the window, because the TeleportUI component is on the root.
  return frame.root;
}
