#pragma once
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/text/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Overrides the sizes a layout group sees for this object; -1 = not set.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

struct LayoutUtility {
  static float GetMinSize(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis);
  static float GetFlexibleSize(RectTransform* rt, int axis);
};

// Arranges the active children of its object. Layout runs every frame (before
// input and before drawing); children of a group are anchored to its top-left.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void SetLayout() = 0;
  virtual float PreferredSize(int axis) = 0;
  virtual float MinSize(int axis) { return PreferredSize(axis); }

  // The children it places: active, with a RectTransform, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  // pos: from the parent's left (axis 0) or top (axis 1) edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  float AlignmentFraction(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
  }
};

// Children in a row or a column. A child's size along an axis is its own unless
// the group controls that axis (then its preferred size); spare room along the
// main axis goes to flexible children (force-expand counts as flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  bool reverseArrangement = false;

 protected:
  void Arrange(int mainAxis);
  float Preferred(int axis, int mainAxis, bool minimum);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { Arrange(0); }
  float PreferredSize(int axis) override { return Preferred(axis, 0, false); }
  float MinSize(int axis) override { return Preferred(axis, 0, true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { Arrange(1); }
  float PreferredSize(int axis) override { return Preferred(axis, 1, false); }
  float MinSize(int axis) override { return Preferred(axis, 1, true); }
};

// Equal cells filled along startAxis from startCorner; the column or row count is
// fixed by the constraint, or as many as fit (Flexible).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns and rows used for n children in the current rectangle.
  std::pair<int, int> CellCounts(int n) const;
  void SetLayout() override;
  float PreferredSize(int axis) override;
};

// Sizes its own rectangle to its content (a layout group's or a label's).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

struct LayoutRebuilder {
  // Lays out the whole canvas rt is on, now (sizes read right after a change are current).
  static void ForceRebuildLayoutImmediate(RectTransform* rt);
};

// One layout pass over a UI tree: listeners, size fitters from the leaves up,
// then layout groups from the root down.
void RunLayout(RectTransform* root);

}  // namespace engine
