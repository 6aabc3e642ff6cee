/*
 * Creates a screen button tied to a world object and keeps its visibility in step with that
 * object. The root carries the follower and this component, and a child carries the button itself;
 * each late update shows or hides the child alone.
 */
#include "ui/widgets/follower_button.h"

#include "engine/render/render_system.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;

namespace widgets {

void FollowerButton::LateUpdate() {
  auto* b = button.get();
  auto* f = follower.get();
  if (!b || !f) return;
  engine::GameObject* target = f->target.get();
  const bool shown = target && target->activeInHierarchy();
  // Only the child is switched: hiding the root would also stop the updates that have to show the
  // button again.
  if (b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
}

FollowerButton* CreateFollowerButton(engine::Transform* screenCanvas, const std::string& name,
                                     const std::string& captionKey, engine::GameObject* target, engine::Vec3 offset,
                                     engine::Vec2 size) {
  auto* root = engine::CreateUIObject(name, screenCanvas);
  auto* rt = RectOf(root);
  rt->anchorMin = rt->anchorMax = {0, 0};  // positions are screen points
  rt->sizeDelta = size;
  auto* follower = root->AddComponent<engine::WorldFollower>();
  follower->Follow(target, offset);
  engine::Button* b = CreateTextButton("Button", root->transform(), captionKey);
  RectOf(b)->Stretch();
  auto* self = root->AddComponent<FollowerButton>();
  self->button = b;
  self->follower = follower;
  // Placed at once where the last frame showed the object, so a tap before the
  // next drawing already finds it.
  auto& world = *root->world();
  if (auto* cam = world.GetSystem<engine::RenderSystem>().mainCamera()) {
    engine::CameraView view = cam->view();
    follower->Apply(&view);
  }
  // One pass by hand, so the button is already hidden if its object starts out inactive.
  self->LateUpdate();
  return self;
}

}  // namespace widgets
