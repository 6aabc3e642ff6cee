/*
 * Checks the reusable widgets, a scrolling grid, a tab row and a button that follows a world
 * object, through their real layout and real pointer input. Expected rectangles are worked out by
 * hand in canvas units and compared with what the layout gives, and taps are sent to the places so
 * found. Where no frame has passed since a change, the layout has to be rebuilt before a rectangle
 * is read or a ray is cast.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "support/harness.h"
#include "ui/widgets/follower_button.h"
#include "ui/widgets/scroll_list.h"
#include "ui/widgets/tabs.h"

using engine::GameObject;
using engine::Rect;
using engine::RectOf;
using engine::Vec2;
using testing_support::TestWorld;
using ui_test::Pointer;

namespace {

// The order of the fields matters: the pointer is built from the world, and CreateCanvas, which is
// handed no world, runs once that world exists.
class Widgets : public ::testing::Test {
 protected:
  engine::UISystem& ui() { return tw.world().GetSystem<engine::UISystem>(); }
  static Rect Where(GameObject* go) { return RectOf(go)->canvasRect(); }

  TestWorld tw;
  Pointer ptr{tw};
  engine::Canvas* canvas = engine::CreateCanvas("Canvas");
};

// ---- scroll list ----

TEST_F(Widgets, ScrollListLaysCellsOutInItsGridAndRebuildsInOneFrame) {
  widgets::ScrollListLayout layout;
  layout.cellSize = {30, 20};
  layout.spacing = {4, 2};
  layout.padding = {3, 3, 5, 5};  // left, right, top, bottom
  layout.columns = 2;
  // The view: 100 x 50 with its bottom-left at (10, 10).
  auto* list = widgets::CreateScrollList(canvas->transform(), "List", {{0, 0}, {10, 10}, {100, 50}}, layout);
  auto fill = [&](int n) {
    for (int i = 0; i < n; ++i) list->AddCell("Cell" + std::to_string(i))->AddComponent<engine::Image>();
  };
  fill(5);
  ui().RebuildLayout();
  ASSERT_EQ(list->cellCount(), 5);
  struct Case {
    int cell;
    Rect at;
  };
  // The view's top edge is 10 + 50 = 60, so cells start at 55. A row takes 20 + 2 = 22: cell 0 has
  // its bottom at 35, cell 2 at 13 and cell 4 at -9. Columns start at 10 + 3 = 13 and 13 + 30 + 4
  // = 47.
  const float top = 60 - 5;  // the view's top less the top padding
  for (const Case& c : {Case{0, {13, top - 20, 30, 20}}, Case{1, {47, top - 20, 30, 20}},
                        Case{2, {13, top - 42, 30, 20}}, Case{4, {13, top - 64, 30, 20}}}) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(Where(list->Cell(c.cell)), c.at);
  }
  // Five cells in two columns make three rows: 5 + 60 + 4 + 5 = 74, which is taller than the 50 of
  // the view and so can scroll.
  EXPECT_FLOAT_EQ(list->content->size().y, 5 + 3 * 20 + 2 * 2 + 5);
  EXPECT_EQ(list->Cell(5), nullptr);

  // The third row lies below the view: it is clipped and takes no tap until scrolled to.
  const Vec2 lastCell = Where(list->Cell(4)).center();
  // This centre is at y = 1, under the view's bottom edge at 10.
  EXPECT_NE(ui().Raycast(lastCell), list->Cell(4));
  list->scroll->ScrollToBottom();
  // Scrolling moves the content, so the cell's rectangle is out of date until the layout is
  // rebuilt.
  ui().RebuildLayout();
  EXPECT_EQ(ui().Raycast(Where(list->Cell(4)).center()), list->Cell(4));

  // A refresh: everything out and two new cells in, in the same frame.
  list->Clear();
  // The old cells were removed in this same frame. They must no longer count or take up places in
  // the grid, or Cell0 would land behind them.
  fill(2);
  list->scroll->ScrollToTop();
  ui().RebuildLayout();
  EXPECT_EQ(list->cellCount(), 2);
  EXPECT_EQ(list->Cell(0)->name, "Cell0");
  EXPECT_EQ(Where(list->Cell(1)), (Rect{47, top - 20, 30, 20}));
  EXPECT_FLOAT_EQ(list->content->size().y, 5 + 20 + 5);
  tw.Step();
  // After a frame the old cells are gone from the hierarchy too, not just from the list's own
  // count.
  EXPECT_EQ(list->content->transform()->childCount(), 2);
}

// ---- tabs ----

TEST_F(Widgets, TabsOpenOneTabAtATimeAndReportEveryTap) {
  auto* tabs = widgets::CreateTabs(canvas->transform(), "Tabs", {{0, 0}, {0, 100}, {300, 24}},
                                   {"All", "Weapon", "Armor"}, {60, 24});
  tabs->openColor = {1, 1, 0, 1};
  tabs->closedColor = {0.5f, 0.5f, 0.5f, 1};
  std::vector<int> changes;
  tabs->onTabChanged.AddListener([&](int i) { changes.push_back(i); });
  auto caption = [&](int i) { return tabs->tabs[i]->GetComponentInChildren<engine::Text>()->color; };
  auto tap = [&](int i) { ptr.Click(Where(tabs->tabs[i]->gameObject()).center()); };
  // Nothing is open until Show or a tap picks a tab.
  EXPECT_EQ(tabs->selected(), -1);

  tabs->Show(0);  // a panel opening on its first tab: no change reported
  EXPECT_EQ(caption(0), tabs->openColor);
  tap(2);
  tap(2);  // the open tab again: panels refresh on it
  // Show(0) is missing from the list, and the repeated tap is in it twice: listeners hear of taps,
  // not of changes in the selection.
  EXPECT_EQ(changes, (std::vector<int>{2, 2}));
  EXPECT_EQ(tabs->selected(), 2);
  EXPECT_EQ(caption(2), tabs->openColor);
  EXPECT_EQ(caption(0), tabs->closedColor);
  EXPECT_EQ(caption(1), tabs->closedColor);

  // An index past the last tab leaves the selection as it was, calls no listener and writes a log
  // line.
  tabs->Select(3);  // no such tab
  EXPECT_EQ(tabs->selected(), 2);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_TRUE(tw.LoggedContaining("Tabs has no tab 3"));
}

// ---- a button over a world object ----

TEST_F(Widgets, FollowerButtonStaysOverItsObjectAndTakesTaps) {
  auto* cam = tw.world().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  GameObject* npc = tw.world().CreateGameObject("Townsperson");
  npc->transform()->SetPosition({3, 2, 0});
  tw.Step();
  auto* follower = widgets::CreateFollowerButton(canvas->transform(), "Talk", "", npc, {0, 1, 0}, {40, 16});
  int taps = 0;
  follower->button->onClick.AddListener([&] { ++taps; });
  // The expected place is worked out through the camera: the object's position plus the same
  // offset of one unit up that the button was given.
  auto screenOf = [&] { return cam->view().WorldToScreen(npc->transform()->position().xy() + Vec2{0, 1}); };

  const Vec2 first = screenOf();
  EXPECT_EQ(Where(follower->button->gameObject()).center(), first);  // placed at once
  ptr.Click(first);
  EXPECT_EQ(taps, 1);

  npc->transform()->SetPosition({-2, 0, 0});
  tw.Step();
  const Vec2 moved = screenOf();
  EXPECT_EQ(Where(follower->button->gameObject()).center(), moved);
  // The tap at the old place must miss, so the two taps here raise the count by one, from 1 to 2.
  ptr.Click(first);
  ptr.Click(moved);
  EXPECT_EQ(taps, 2);

  struct Case {
    const char* name;
    std::function<void()> change;
    bool shown;
  };
  // The cases build on one another: the object is switched off, on again, then destroyed. It does
  // not move meanwhile, so `moved` stays the right place to tap.
  const Case cases[] = {
      {"object switched off", [&] { npc->SetActive(false); }, false},
      {"object back", [&] { npc->SetActive(true); }, true},
      {"object gone", [&] { engine::Destroy(npc); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    tw.Step();
    tw.Step();
    // Taps are counted as a difference, since the total carries over from case to case.
    const int before = taps;
    ptr.Click(moved);
    EXPECT_EQ(taps - before, c.shown ? 1 : 0);
  }
}

}  // namespace
