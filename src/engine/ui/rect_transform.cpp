/*
 * Resolves a UI rectangle's anchors, pivot, offset and size into canvas pixels. position(),
 * size(), rect() and canvasRect() rest on frame(), which recurses through parentRect() up to the
 * topmost rectangle and caches nothing, so a changed field shows at the next read and the cost
 * grows with nesting depth. The setters go the other way: they turn a wanted position, edge or
 * size back into anchoredPosition and sizeDelta.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Keeps overwriting the match while climbing, so the canvas nearest the root wins, where canvas()
// stops at the first.
Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform::Frame RectTransform::frame() const {
  RectTransform* p = parentRect();
  Frame f;
  if (!p) {
    // Without a parent rectangle the anchors have nothing to refer to and are ignored. A screen
    // canvas takes its size from the screen, whatever its sizeDelta or localScale.
    auto* c = gameObject()->GetComponent<Canvas>();
    if (c && c->renderMode == Canvas::RenderMode::ScreenSpace) {
      f.size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
      f.pivotPosition = {pivot.x * f.size.x, pivot.y * f.size.y};
    } else if (c) {
      f.size = sizeDelta;  // a world canvas: its own pixels, pivot at the origin
    } else {
      f.size = sizeDelta;
      f.pivotPosition = anchoredPosition;
      Vec3 s = transform()->localScale();
      f.scale = {s.x, s.y};
    }
    return f;
  }
  Frame pf = p->frame();
  // Corners are measured from the parent's pivot. For a parent 200 wide with pivot 0.5, pmin.x is
  // -100; anchors 0.25 and 0.75 land at -50 and 50, and a sizeDelta.x of 20 gives a width of 120.
  Vec2 pmin{-p->pivot.x * pf.size.x, -p->pivot.y * pf.size.y};
  Vec2 amin{pmin.x + pf.size.x * anchorMin.x, pmin.y + pf.size.y * anchorMin.y};
  Vec2 amax{pmin.x + pf.size.x * anchorMax.x, pmin.y + pf.size.y * anchorMax.y};
  f.size = {amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
  Vec2 local{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
             amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
  // The offset is scaled by the parent alone; this object's localScale enters only its own scale,
  // which keeps the pivot in place when it is scaled.
  f.pivotPosition = {pf.pivotPosition.x + pf.scale.x * local.x, pf.pivotPosition.y + pf.scale.y * local.y};
  Vec3 s = transform()->localScale();
  f.scale = {pf.scale.x * s.x, pf.scale.y * s.y};
  return f;
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::canvasRect() const {
  Frame f = frame();
  float w = f.size.x * f.scale.x, h = f.size.y * f.scale.y;
  Rect r{f.pivotPosition.x - pivot.x * w, f.pivotPosition.y - pivot.y * h, w, h};
  // A negative scale mirrors the rectangle. Width -100 from x 50 becomes width 100 from x -50, so
  // callers get a non-negative size.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

void RectTransform::SetPosition(Vec2 p) {
  Vec2 cur = position();
  Vec2 parentScale{1, 1};
  if (RectTransform* pr = parentRect()) parentScale = pr->frame().scale;
  // anchoredPosition is in parent units, so the canvas distance is divided by the parent's scale.
  // An axis with scale 0 is left alone, since no offset could move it.
  if (parentScale.x != 0) anchoredPosition.x += (p.x - cur.x) / parentScale.x;
  if (parentScale.y != 0) anchoredPosition.y += (p.y - cur.y) / parentScale.y;
}

// Moves the lower-left corner and keeps the upper-right one fixed. With pivot 0.5 and d.x of 10,
// the width drops by 10 and the pivot moves right by 5, so the right edge stays.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int a = static_cast<int>(axis);
  float parentSize = 0;
  if (RectTransform* p = parentRect()) parentSize = AxisOf(p->size(), a);
  // The anchors already contribute their span of the parent. For a parent of 200, anchors 0 to 1
  // and a wanted size of 150, sizeDelta becomes -50.
  AxisOf(sizeDelta, a) = s - parentSize * (AxisOf(anchorMax, a) - AxisOf(anchorMin, a));
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 at, Vec2 pos, Vec2 sz) {
  anchorMin = anchorMax = pivot = at;
  anchoredPosition = pos;
  sizeDelta = sz;
}

RectTransform* RectOf(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectOf(Component* c) { return c ? RectOf(c->gameObject()) : nullptr; }

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* go = World::Current().CreateGameObject(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace engine
