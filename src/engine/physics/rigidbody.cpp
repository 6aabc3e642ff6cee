/*
 * Registers an enabled 3D body with its world's physics system and unregisters it when disabled.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics2d.h"

namespace engine {

void Rigidbody::OnEnable() { gameObject()->world()->GetSystem<PhysicsSystem>().Add3D(this); }

void Rigidbody::OnDisable() {
  if (auto* s = gameObject()->world()->FindSystem<PhysicsSystem>()) s->Remove3D(this);
}

}  // namespace engine
