#pragma once

namespace engine {
class World;
}

// Registers "Prefabs/Player" as a stand-in for the hero until the hero's own
// template exists: the hero's body, a dynamic body without gravity and one
// root collider tagged "Player".
void RegisterHeroStandIn(engine::World& world);
