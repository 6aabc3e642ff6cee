/*
 * Registers each enabled canvas with the world's UISystem, which lays it out and draws it, and
 * takes it out again when disabled.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  // A canvas component on an ancestor counts even when it is disabled.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

// With 16 pixels per unit, scale 1 and the origin at x 10, canvas x 32 maps to 10 + 32 / 16 = 12.
// Rotation is not applied.
Vec2 Canvas::CanvasToWorld(Vec2 p) const {
  Vec3 s = transform()->lossyScale();
  Vec3 o = transform()->position();
  float k = pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1;
  return {o.x + p.x * s.x * k, o.y + p.y * s.y * k};
}

void Canvas::Awake() { RectOf(this); }
void Canvas::OnEnable() { gameObject()->world()->GetSystem<UISystem>().AddCanvas(this); }
void Canvas::OnDisable() {
  if (auto* ui = gameObject()->world()->FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

Canvas* CreateCanvas(const std::string& name, Canvas::RenderMode mode, int sortingOrder, Transform* parent) {
  GameObject* go = CreateUIObject(name, parent);
  auto* c = go->AddComponent<Canvas>();
  c->renderMode = mode;
  c->sortingOrder = sortingOrder;
  return c;
}

}  // namespace engine
