/*
 * Keeps a component registered with UISystem while it is enabled and, when applied, moves its
 * object to the target's position plus an offset.
 */
#include "engine/ui/follow.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

void WorldFollower::OnEnable() { gameObject()->world()->GetSystem<UISystem>().AddFollower(this); }

void WorldFollower::OnDisable() {
  if (auto* ui = gameObject()->world()->FindSystem<UISystem>()) ui->RemoveFollower(this);
}

void WorldFollower::Apply(const CameraView* view) {
  GameObject* t = target.get();
  if (t) hadTarget_ = true;
  if (!t) {
    // A follower that has not had a target yet stays visible.
    if (hadTarget_ && hideWhenTargetLost) gameObject()->SetActive(false);
    return;
  }
  Vec3 p = t->transform()->position() + offset;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
  if (!canvas || canvas->renderMode == Canvas::RenderMode::WorldSpace) {
    Vec3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
    return;
  }
  // Without a view the rectangle keeps its last place.
  if (view) rt->SetPosition(view->WorldToScreen(p.xy()));
}

}  // namespace engine
