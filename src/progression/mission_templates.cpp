// The mission board's panel and row, built in code.
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/mission_ui.h"
#include "progression/panel_parts.h"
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
// Rows are 46 high with a gap of 3 and 2 of padding on top, so the 236-high list shows (236 - 2) /
// 49 = 4.77 rows: four whole ones and the top of a fifth, which hints at scrolling.
constexpr Vec2 kRow{556, 46};
constexpr Vec2 kRowButton{84, 24};
// The list ends at 40 + 236 = 276 below the window's top, which leaves 60 of the 336 for the foot
// with the timer and refresh buttons. Raising either number eats into that strip.
constexpr float kListTop = 40, kListHeight = 236;

}  // namespace

// Makes every part a row may need and stores a reference to each in MissionListItem. Nothing is
// hidden here: InitMissionListItem decides which parts show, so a new row is only fit to be seen
// once that has run.
GameObject* BuildMissionListItem(Transform* parent) {
  GameObject* go = engine::CreateUIObject("MissionListItem", parent);
  RectOf(go)->sizeDelta = kRow;
  auto* item = go->AddComponent<MissionListItem>();
  item->backgroundSprite = {TravelSprite("RowOngoing"), TravelSprite("RowStandby")};
  auto* bg = go->AddComponent<engine::Image>();
  // The image type is chosen once, from this sprite. InitMissionListItem later swaps only the
  // sprite, so both backgrounds are drawn with the type set here.
  bg->sprite = item->backgroundSprite[1];
  if (bg->sprite) bg->type = engine::Image::Type::Sliced;
  item->backgroundImage = bg;
  item->button = go->AddComponent<engine::Button>();
  Transform* t = go->transform();

  item->check = Picture(t, "Check", {{0, 0.5f}, {14, 0}, {16, 16}}, engine::Sprites::Find(kSlotSheet, "Check"))
                    ->gameObject();
  // The key stays empty because the text needs the monster's name and the goal, which
  // InitMissionListItem passes to the label's binding.
  item->missionName = Caption(t, "MissionName", "", {{0, 1}, {36, -5}, {300, 18}}, TextAnchor::MiddleLeft);
  item->mapName = Caption(t, "MapName", "", {{0, 0}, {36, 6}, {200, 16}}, TextAnchor::MiddleLeft, kSubtleColor);
  item->slider = ProgressBar(t, "Slider", {{0, 0}, {210, 10}, {80, 8}});
  item->missionCount = Figure(t, "MissionCount", {{0, 0}, {296, 6}, {64, 16}}, TextAnchor::MiddleRight);

  // The reward: an item tile (at its own size, where its count fits) or a
  // currency amount, in the same place.
  GameObject* tileGo = BuildItemSlotItem(t);
  tileGo->name = "RewardItem";
  RectOf(tileGo)->Place({1, 0.5f}, {-110, 0}, {40, 40});
  item->rewardItem = tileGo->GetComponent<ItemSlotItem>();
  // Icon and value share one block so that they can be hidden together. InitMissionListItem finds
  // the block as the icon's parent, so the icon must stay its direct child.
  GameObject* currency = Box(t, "Currency", {{1, 0.5f}, {-104, 0}, {64, 20}});
  item->currencyImage = Picture(currency->transform(), "Icon", {{0, 0.5f}, {0, 0}, {16, 16}}, nullptr);
  item->currencyValue =
      Figure(currency->transform(), "Value", {{0, 0.5f}, {20, 0}, {44, 16}}, TextAnchor::MiddleLeft);

  // The three buttons can share one place because InitMissionListItem shows at most one: take for
  // a standby mission, give up for an ongoing one below its goal, claim once the goal is reached.
  const widgets::Placement buttonAt{{1, 0.5f}, {-10, 0}, kRowButton};
  item->selectButton = widgets::PlacedButton(t, "SelectButton", "MissionUI_Take", buttonAt);
  item->giveUpButton =
      widgets::PlacedButton(t, "GiveUpButton", "MissionUI_GiveUp", buttonAt, widgets::ButtonStyle::Warning);
  item->claimButton = widgets::PlacedButton(t, "ClaimButton", "MissionUI_Claim", buttonAt);
  // Centred where the buttons are: the mark spans 68 to 36 from the right edge and a button 94 to
  // 10, both with their middle at 52.
  item->complete =
      Picture(t, "Complete", {{1, 0.5f}, {-36, 0}, {32, 32}}, engine::Sprites::Find(kSlotSheet, "Complete"))
          ->gameObject();
  return go;
}

// Builds the fixed parts of the panel and fills in the references MissionUI works with. The list
// is left empty, as MissionUI::Start makes the rows.
GameObject* BuildMissionUI(Transform* parent) {
  widgets::WindowFrame frame = widgets::CreateWindowFrame(MissionUI::kTemplateName, parent, kWindow);
  // The panel opener dims the screen already; the root only takes the taps.
  if (auto* dim = frame.root->GetComponent<engine::Image>()) dim->color = engine::Color::Clear();
  auto* panel = frame.root->AddComponent<MissionUI>();
  Transform* w = frame.window->transform();

  Caption(w, "Title", "MissionUI_Title", {{0, 1}, {20, -12}, {200, 20}}, TextAnchor::MiddleLeft, kTitleColor);
  // The purse, top right, beside the close button.
  Picture(w, "GoldIcon", {{1, 1}, {-234, -14}, {16, 16}}, engine::Sprites::Load("Sprites/Icons/Currency/Gold"));
  // Counted back from the window's right edge, the purse runs: gold icon 250 to 234, gold 230 to
  // 160, gem icon 150 to 134, gems 130 to 84, close button 76 to 12. Widening one means moving its
  // neighbours.
  panel->currentGold = Figure(w, "Gold", {{1, 1}, {-160, -14}, {70, 16}}, TextAnchor::MiddleLeft);
  Picture(w, "GemIcon", {{1, 1}, {-134, -14}, {16, 16}}, engine::Sprites::Load("Sprites/Icons/Currency/Gem"));
  panel->currentGem = Figure(w, "Gem", {{1, 1}, {-84, -14}, {46, 16}}, TextAnchor::MiddleLeft);
  engine::Button* close = widgets::PlacedButton(w, "CloseButton", "Close", {{1, 1}, {-12, -10}, {64, 22}});
  PopupWindow::Bind(close, panel, &MissionUI::ClickClose);

  widgets::ScrollListLayout layout;
  layout.cellSize = kRow;
  layout.spacing = {0, 3};
  layout.padding.top = 2;
  widgets::ScrollList* list = widgets::CreateScrollList(
      w, "Missions", {{0.5f, 1}, {0, -kListTop}, {kRow.x + 4, kListHeight}}, layout);
  // Clips the rows that scroll beyond the list's edges, which would otherwise be drawn over the
  // title and the foot.
  list->gameObject()->AddComponent<engine::RectMask2D>();
  panel->contents = list->content->gameObject();
  panel->emptyMission = Caption(w, "EmptyMission", "MissionUI_Empty", {{0.5f, 1}, {0, -150}, {400, 18}},
                                TextAnchor::MiddleCenter, kSubtleColor)
                            ->gameObject();

  // The foot: the countdown with the paid refresh, or the free refresh.
  GameObject* timer = Box(w, "Timer", {{0, 0}, {20, 14}, {300, 26}});
  Cover(timer->transform(), "Frame", TravelSprite("Pane"), true);
  Caption(timer->transform(), "Caption", "MissionUI_NextBoard", {{0, 0.5f}, {10, 0}, {190, 18}},
          TextAnchor::MiddleLeft);
  panel->resetTime = Figure(timer->transform(), "ResetTime", {{1, 0.5f}, {-10, 0}, {90, 18}},
                            TextAnchor::MiddleRight, kTitleColor);
  panel->timer = timer;

  // This button and the free one below have the same place and size. UpdateUI shows one of them at
  // a time, and neither on an empty board.
  panel->refreshByGemButton =
      widgets::PlacedButton(w, "RefreshByGemButton", "MissionUI_RefreshNow", {{1, 0}, {-20, 14}, {200, 26}});
  Transform* gemButton = panel->refreshByGemButton->transform();
  // Pulls the caption's right edge in by 48, which clears room for the gem icon (46 to 32 from the
  // edge) and the cost (30 to 6).
  if (auto* caption = gemButton->Find("Text")) RectOf(caption->gameObject())->SetOffsetMax({-48, 0});
  Picture(gemButton, "GemIcon", {{1, 0.5f}, {-32, 1}, {14, 14}}, engine::Sprites::Load("Sprites/Icons/Currency/Gem"));
  panel->refreshByGemCost = Figure(gemButton, "Cost", {{1, 0.5f}, {-6, 1}, {24, 16}}, TextAnchor::MiddleRight);
  PopupWindow::Bind(panel->refreshByGemButton.get(), panel, &MissionUI::ClickForcedRefresh);

  panel->refreshButton =
      widgets::PlacedButton(w, "RefreshButton", "MissionUI_Refresh", {{1, 0}, {-20, 14}, {200, 26}});
  PopupWindow::Bind(panel->refreshButton.get(), panel, &MissionUI::ClickRefresh);
  return frame.root;
}
