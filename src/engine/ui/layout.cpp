/*
 * Measures and places the rectangles of a UI tree. RunLayout gathers the active nodes, notifies
 * the listeners, applies the size fitters from the leaves up, lets the groups place their children
 * from the root down, and notifies the listeners again. Sizes come from LayoutUtility, which reads
 * a LayoutElement first and then asks groups and other components, so measuring a group goes down
 * into its children. Axis 0 is horizontal and axis 1 vertical throughout.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

LayoutElement* ElementOf(RectTransform* rt) {
  auto* le = rt->gameObject()->GetComponent<LayoutElement>();
  return le && le->enabled() ? le : nullptr;
}

LayoutGroup* GroupOf(RectTransform* rt) {
  auto* g = rt->gameObject()->GetComponent<LayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

float Field(const LayoutElement* le, int axis, float LayoutElement::*w, float LayoutElement::*h) {
  // A missing element gives -1, and callers read a negative value as "not set" and look elsewhere
  // or use 0.
  return le ? le->*(axis == 0 ? w : h) : -1;
}

// The largest size a layout group or a sized component (label, image) on rt asks for.
float FromElements(RectTransform* rt, int axis, bool minimum) {
  float best = 0;
  if (auto* g = GroupOf(rt)) best = minimum ? g->MinSize(axis) : g->PreferredSize(axis);
  for (auto& c : rt->gameObject()->components()) {
    if (!c->enabled()) continue;
    auto* e = c->As<ILayoutElement>();
    if (!e) continue;
    float v = minimum ? (axis == 0 ? e->minWidth() : e->minHeight())
                      : (axis == 0 ? e->preferredWidth() : e->preferredHeight());
    best = std::max(best, v);
  }
  return best;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
  auto* le = ElementOf(rt);
  float m = Field(le, axis, &LayoutElement::minWidth, &LayoutElement::minHeight);
  // A minimum set on the LayoutElement, even 0, replaces what the components ask for.
  if (m >= 0) return m;
  return FromElements(rt, axis, true);
}

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
  auto* le = ElementOf(rt);
  // The element's minimum is a floor under either source: a preferred 50 with a minimum of 80
  // gives 80. Minimums offered by other components are not looked at here.
  float m = std::max(0.f, Field(le, axis, &LayoutElement::minWidth, &LayoutElement::minHeight));
  float p = Field(le, axis, &LayoutElement::preferredWidth, &LayoutElement::preferredHeight);
  if (p >= 0) return std::max(p, m);
  float v = FromElements(rt, axis, false);
  return std::max(v, m);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) {
  return std::max(0.f, Field(ElementOf(rt), axis, &LayoutElement::flexibleWidth, &LayoutElement::flexibleHeight));
}

// ---- LayoutGroup ----

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* g = t->gameObject();
    // Inactive children are left out altogether, so they leave no gap in the arrangement.
    if (!g->activeSelf() || g->destroyPending()) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// pos is the distance from the parent's left or top edge to the child's near edge. Both anchors go
// to that edge, which makes sizeDelta the size itself, and the pivot term moves from the edge to
// the pivot: pos 10, size 40 and pivot 0.5 give x = 30, or y = -30 because y runs up.
void LayoutGroup::SetChildAlongAxis(RectTransform* c, int axis, float pos, float size) {
  if (axis == 0) {
    c->anchorMin.x = c->anchorMax.x = 0;
    c->anchoredPosition.x = pos + size * c->pivot.x;
    c->sizeDelta.x = size;
  } else {
    c->anchorMin.y = c->anchorMax.y = 1;
    c->anchoredPosition.y = -pos - size * (1 - c->pivot.y);
    c->sizeDelta.y = size;
  }
}

// ---- rows and columns ----

float HorizontalOrVerticalLayoutGroup::Preferred(int axis, int mainAxis, bool minimum) {
  auto kids = LayoutChildren();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float total = 0, most = 0;
  for (auto* k : kids) {
    // A child whose size the group doesn't control counts with the size it has now.
    float s = control ? (minimum ? LayoutUtility::GetMinSize(k, axis) : LayoutUtility::GetPreferredSize(k, axis))
                      : AxisOf(k->size(), axis);
    total += s;
    most = std::max(most, s);
  }
  // Three children of 50 with a spacing of 10 need 170 along the main axis but 50 across it, plus
  // padding in both cases.
  if (axis == mainAxis) return pad + total + (kids.empty() ? 0 : spacing * (kids.size() - 1));
  return pad + most;
}

// m is the axis the children are lined up on; on the other axis each child is placed on its own.
void HorizontalOrVerticalLayoutGroup::Arrange(int m) {
  auto kids = LayoutChildren();
  if (kids.empty()) return;
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  Vec2 size = RectOf(this)->size();
  for (int axis = 0; axis < 2; ++axis) {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float padStart = axis == 0 ? padding.left : padding.top;
    float inner = AxisOf(size, axis) - (axis == 0 ? padding.horizontal() : padding.vertical());
    float align = AlignmentFraction(axis);
    std::vector<float> sizes, flex;
    for (auto* k : kids) {
      sizes.push_back(control ? LayoutUtility::GetPreferredSize(k, axis) : AxisOf(k->size(), axis));
      // Forced expansion gives a weight of at least 1; a larger flexible size keeps its own
      // weight.
      flex.push_back(std::max(LayoutUtility::GetFlexibleSize(k, axis), expand ? 1.f : 0.f));
    }
    if (axis == m) {
      float total = spacing * (kids.size() - 1);
      float sumFlex = 0;
      for (size_t i = 0; i < kids.size(); ++i) {
        total += sizes[i];
        sumFlex += flex[i];
      }
      float extra = inner - total;
      bool share = extra > 0 && sumFlex > 0;
      // Spare room goes to the children by weight or, without weights, moves the whole line by its
      // alignment. With inner 300, total 200 and weights 1 and 3, the children grow by 25 and 75.
      // If they don't fit, extra is negative: nobody shrinks, and the overflow is split by the
      // alignment.
      float pos = padStart + (share ? 0 : (inner - total) * align);
      for (size_t i = 0; i < kids.size(); ++i) {
        float slot = sizes[i] + (share ? extra * flex[i] / sumFlex : 0);
        // A child that isn't controlled keeps its size and is aligned inside its slot.
        if (control)
          SetChildAlongAxis(kids[i], axis, pos, slot);
        else
          SetChildAlongAxis(kids[i], axis, pos + (slot - sizes[i]) * align, sizes[i]);
        pos += slot + spacing;
      }
    } else {
      for (size_t i = 0; i < kids.size(); ++i) {
        float s = sizes[i];
        if (control) {
          float mn = LayoutUtility::GetMinSize(kids[i], axis);
          // A flexible child fills the inner size and others are cut down to it, but neither goes
          // below its minimum, so a child may stick out.
          s = flex[i] > 0 ? std::max(inner, mn) : std::max(std::min(inner, s), mn);
        }
        SetChildAlongAxis(kids[i], axis, padStart + (inner - s) * align, s);
      }
    }
  }
}

// ---- grid ----

std::pair<int, int> GridLayoutGroup::CellCounts(int n) const {
  int cols = 1, rows = 1;
  // An empty grid counts as one cell, so its preferred size still has room for one.
  int count = std::max(n, 1);
  auto* rt = gameObject()->GetComponent<RectTransform>();
  Vec2 size = rt ? rt->size() : Vec2{};
  auto fit = [](float avail, float cell, float gap) {
    // A line of n cells has n - 1 gaps, so one gap is added before dividing: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The extra 0.001 keeps float error from losing a cell
    // that just fits.
    return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
  };
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  int k = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = k;
      rows = ceilDiv(count, cols);
      break;
    case Constraint::FixedRowCount:
      rows = k;
      cols = ceilDiv(count, rows);
      break;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        cols = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = ceilDiv(count, cols);
      } else {
        rows = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
        cols = ceilDiv(count, rows);
      }
      break;
  }
  return {cols, rows};
}

void GridLayoutGroup::SetLayout() {
  auto kids = LayoutChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  auto [cols, rows] = CellCounts(n);
  bool byRow = startAxis == Axis::Horizontal;
  int perLine = byRow ? cols : rows;
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  // Only cells that can be filled count, so the alignment works on the visible block: 2 children
  // in 5 fixed columns, placed by row, use 2 columns.
  int usedCols = byRow ? std::clamp(cols, 1, n) : std::clamp(cols, 1, ceilDiv(n, rows));
  int usedRows = byRow ? std::clamp(rows, 1, ceilDiv(n, cols)) : std::clamp(rows, 1, n);
  Vec2 size = RectOf(this)->size();
  float reqX = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float reqY = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  float startX = padding.left + (size.x - padding.horizontal() - reqX) * AlignmentFraction(0);
  float startY = padding.top + (size.y - padding.vertical() - reqY) * AlignmentFraction(1);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With 3 per line, child 5 lands in column 2, row 1 when filling by row, and in column 1, row
    // 2 when filling by column.
    int px = byRow ? i % perLine : i / perLine;
    int py = byRow ? i / perLine : i % perLine;
    // Mirroring within the used cells keeps the block where the alignment put it.
    if (fromRight) px = usedCols - 1 - px;
    if (fromBottom) py = usedRows - 1 - py;
    SetChildAlongAxis(kids[i], 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(kids[i], 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

float GridLayoutGroup::PreferredSize(int axis) {
  int n = static_cast<int>(LayoutChildren().size());
  int cols, rows;
  if (constraint == Constraint::Flexible && axis == 0) {
    // A flexible grid's width can't be taken from its current width, or the answer would depend on
    // itself. It asks for a roughly square block instead: 10 children give 4 columns. The rows
    // value plays no part on this axis.
    cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    rows = 1;
  } else {
    // For the height of a flexible grid filled by row, the columns come from its current width, so
    // that width has to be set first.
    std::tie(cols, rows) = CellCounts(n);
  }
  if (axis == 0) return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
  return padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

// ---- the pass ----

namespace {
// One walk's lists, kept between passes (every canvas is laid out every frame).
struct LayoutWalk {
  std::vector<RectTransform*> nodes;  // pre-order: parents before children
  std::vector<Transform*> stack;
  std::vector<ILayoutListener*> listeners;
  std::vector<ContentSizeFitter*> fitters;  // per node, null for none
};
}  // namespace

void RunLayout(RectTransform* root) {
  if (!root || !root->gameObject()->activeInHierarchy()) return;
  // A listener may lay out another tree from inside this pass: each depth has its own lists.
  static std::vector<std::unique_ptr<LayoutWalk>> walks;
  static size_t depth = 0;
  if (walks.size() <= depth) walks.push_back(std::make_unique<LayoutWalk>());
  // The lists are held by pointer, so this reference stays valid when a nested pass makes walks
  // grow.
  LayoutWalk& walk = *walks[depth];
  ++depth;
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  auto& nodes = walk.nodes;
  auto& stack = walk.stack;
  auto& listeners = walk.listeners;
  auto& fitters = walk.fitters;
  nodes.clear();
  listeners.clear();
  fitters.clear();
  stack.assign(1, root->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* g = t->gameObject();
    if (!g->activeSelf() || g->destroyPending()) continue;
    // One look at each component for everything the pass needs.
    RectTransform* rt = nullptr;
    ContentSizeFitter* fitter = nullptr;
    const size_t listenersBefore = listeners.size();
    for (auto& c : g->components()) {
      if (c->destroyPending()) continue;
      if (!rt) rt = c->As<RectTransform>();
      if (!fitter) fitter = c->As<ContentSizeFitter>();
      if (c->enabled())
        if (auto* l = c->As<ILayoutListener>()) listeners.push_back(l);
    }
    if (rt) {
      nodes.push_back(rt);
      fitters.push_back(fitter);
    } else {
      // The children of such an object are still visited below.
      listeners.resize(listenersBefore);  // only objects with a rectangle take part
    }
    auto& ch = t->children();
    // Pushed in reverse, so the first child is popped first and nodes keeps sibling order.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  // Runs before anything is measured, so that a label text changed here, as InputField does,
  // counts in this pass.
  for (auto* l : listeners) l->OnBeforeLayout();
  // Going backwards through the pre-order list fits children before their parents, whose own sizes
  // may be built from them.
  for (size_t i = nodes.size(); i-- > 0;) {
    RectTransform* rt = nodes[i];
    ContentSizeFitter* f = fitters[i];
    if (!f || !f->enabled()) continue;
    auto fit = [&](ContentSizeFitter::FitMode mode, int axis) {
      if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
      float s = mode == ContentSizeFitter::FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                            : LayoutUtility::GetPreferredSize(rt, axis);
      rt->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), s);
    };
    // Width comes first because a preferred height can depend on it.
    fit(f->horizontalFit, 0);
    fit(f->verticalFit, 1);
  }
  // Parents go first here: a nested group reads its own size in SetLayout, and the group above may
  // just have set it.
  for (auto* rt : nodes)
    if (auto* g = GroupOf(rt)) g->SetLayout();
  for (auto* l : listeners) l->OnAfterLayout();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt) return;
  RectTransform* root = rt;
  // A changed size can affect groups further up, so the pass starts at the topmost rectangle.
  for (RectTransform* p = rt->parentRect(); p; p = p->parentRect()) root = p;
  // Twice: a size set by a group can change a wrapped label's preferred height.
  RunLayout(root);
  RunLayout(root);
}

}  // namespace engine
