#pragma once
#include <string>

#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"

namespace widgets {

// How a scroll list lays out its cells: a grid of `columns` equal cells (one
// column: a list of rows), the gaps between them and the margin around them.
struct ScrollListLayout {
  engine::Vec2 cellSize{100, 30};
  engine::Vec2 spacing;
  engine::RectOffset padding;
  int columns = 1;
  // One column whose rows take their own preferred heights (cellSize.y is
  // then unused): detail lists whose lines may wrap.
  bool fitRows = false;
  engine::Color background = engine::Color::Clear();  // the view; it takes the drags between cells
};

// A list that scrolls up and down: the view (this object, which clips), the
// content under it, which grows with its cells, and the grid that places them.
// Bags, shops, quest and mission boards rebuild their cells with Clear and
// AddCell whenever they refresh.
class ScrollList : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::GridLayoutGroup> grid;             // null for fitted rows
  engine::Ref<engine::VerticalLayoutGroup> rows;        // fitted rows only

  // A new, empty UI object at the end of the list for the caller to fill.
  engine::GameObject* AddCell(const std::string& name);
  // Takes every cell out at once: cells added later in the same frame are the
  // only ones laid out and counted.
  void Clear();
  int cellCount() const;
  engine::GameObject* Cell(int index) const;  // null outside 0..cellCount-1
};

ScrollList* CreateScrollList(engine::Transform* parent, const std::string& name, const Placement& at,
                             const ScrollListLayout& layout);

}  // namespace widgets
