#pragma once
#include "engine/game_object.h"

namespace engine {

struct CameraView;

// Keeps UI over a world object (health bars, floating texts). On a world-space
// canvas's root object it moves the transform to the target; on an element of a
// screen canvas it moves the rectangle to the target's screen point through the
// main camera. Positions are refreshed after LateUpdate, just before drawing.
class WorldFollower : public Component {
 public:
  Ref<GameObject> target;
  Vec3 offset;
  bool hideWhenTargetLost = true;  // deactivates this object once the target is gone

  void Follow(GameObject* t, Vec3 off = {}) {
    target = t;
    offset = off;
    hadTarget_ = t != nullptr;
  }
  void Apply(const CameraView* view);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool hadTarget_ = false;
};

}  // namespace engine
