#pragma once

namespace engine {
class Collider2D;
}  // namespace engine

namespace map_objects {

// The hero's collider: tagged "Player" on an object with the Player component.
// Companions are tagged "Player" too, and must not move the action button.
bool IsHero(const engine::Collider2D* other);

}  // namespace map_objects
