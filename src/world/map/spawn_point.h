#pragma once
#include "engine/game_object.h"

namespace engine {
class Collider2D;
}  // namespace engine

// An arrival point with an area, kept by some scenes; it does nothing and
// nothing reads it.
class SpawnPoint : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerPos;
  engine::Ref<engine::Collider2D> boundary;
};
