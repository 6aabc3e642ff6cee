#include "world/map/map_objects.h"

#include "engine/physics/collider2d.h"
#include "world/actors/player.h"

namespace map_objects {

bool IsHero(const engine::Collider2D* other) {
  return engine::IsAlive(other) && other->CompareTag("Player") && other->GetComponent<Player>();
}

}  // namespace map_objects
