#pragma once

namespace engine {
class World;
}

// Registers "Prefabs/Player" as a stand-in for the hero until the hero's own
// template exists: the hero's body, a dynamic body without gravity, one root
// collider tagged "Player" and the Player component, so everything that reads
// MainScene.player finds it.
void RegisterHeroStandIn(engine::World& world);
