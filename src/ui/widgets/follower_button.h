#pragma once
#include <string>

#include "engine/ui/ui.h"

namespace widgets {

// A button on a screen canvas that stays over an object of the world (a gate's
// "enter", a townsperson's "talk"): world-space canvases take no pointer, so
// the button lives on the screen and follows its object's screen point through
// the main camera. It is hidden while its object is switched off, and for good
// once the object is gone.
class FollowerButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;  // a child, shown while the object is active
  engine::Ref<engine::WorldFollower> follower;

  void LateUpdate() override;
};

// `offset` is in world units from the object's position (above its head, say).
FollowerButton* CreateFollowerButton(engine::Transform* screenCanvas, const std::string& name,
                                     const std::string& captionKey, engine::GameObject* target, engine::Vec3 offset,
                                     engine::Vec2 size);

}  // namespace widgets
