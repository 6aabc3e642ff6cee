/*
 * Builds a vertical scrolling list and manages its cells. CreateScrollList assembles the view, its
 * content rect and one of two layout groups, then stores them in a ScrollList component. The cell
 * methods work directly on the children of that content, so no separate list of cells is kept and
 * child order is cell order.
 */
#include "ui/widgets/scroll_list.h"

#include <algorithm>

#include "engine/world.h"

using engine::RectOf;

namespace widgets {

// Returns null once the content is gone, so callers must check before filling the cell.
engine::GameObject* ScrollList::AddCell(const std::string& name) {
  auto* rt = content.get();
  return rt ? engine::CreateUIObject(name, rt->transform()) : nullptr;
}

void ScrollList::Clear() {
  auto* rt = content.get();
  if (!rt) return;
  // Marked cells leave the layout and the pointer at once; they go at the end of the frame.
  for (auto* child : rt->transform()->children()) engine::Destroy(child->gameObject());
}

int ScrollList::cellCount() const {
  int n = 0;
  if (auto* rt = content.get())
    for (auto* child : rt->transform()->children()) n += engine::IsAlive(child->gameObject());
  return n;
}

// Destroyed children use up no index, because the alive test runs first and skips the decrement.
// With one destroyed child followed by live A and B, Cell(1) passes A, bringing index to 0, and
// returns B.
engine::GameObject* ScrollList::Cell(int index) const {
  auto* rt = content.get();
  if (!rt || index < 0) return nullptr;
  for (auto* child : rt->transform()->children())
    if (engine::IsAlive(child->gameObject()) && index-- == 0) return child->gameObject();
  return nullptr;
}

ScrollList* CreateScrollList(engine::Transform* parent, const std::string& name, const Placement& at,
                             const ScrollListLayout& layout) {
  auto* view = engine::CreateUIObject(name, parent);
  Place(RectOf(view), at);
  view->AddComponent<engine::Image>()->color = layout.background;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  auto* contentObject = engine::CreateUIObject("Content", view->transform());
  auto* content = RectOf(contentObject);
  // Pinned to the view's top edge with a top pivot, so added height extends downwards; zero
  // sizeDelta keeps the width equal to the view's.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  engine::GridLayoutGroup* grid = nullptr;
  engine::VerticalLayoutGroup* rows = nullptr;
  if (layout.fitRows) {
    rows = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    rows->spacing = layout.spacing.y;
    rows->padding = layout.padding;
    rows->childControlWidth = rows->childControlHeight = true;
    rows->childForceExpandWidth = true;
  } else {
    grid = contentObject->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = layout.cellSize;
    grid->spacing = layout.spacing;
    grid->padding = layout.padding;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // A column count of 0 or less becomes 1.
    grid->constraintCount = std::max(1, layout.columns);
  }
  contentObject->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->viewport = RectOf(view);
  auto* list = view->AddComponent<ScrollList>();
  list->scroll = scroll;
  list->content = content;
  list->grid = grid;
  list->rows = rows;
  return list;
}

}  // namespace widgets
