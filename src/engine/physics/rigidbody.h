#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

// A body in three dimensions without collisions: every physics step adds
// gravity (when used) to its velocity and moves its object by it.
class Rigidbody : public Component {
 public:
  Vec3 velocity;
  bool useGravity = true;   // adds gravity every step unless a template turns it off
  bool isKinematic = false; // kinematic bodies are not moved by the step
  float drag = 0;           // fraction of velocity lost per second

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
