#pragma once
#include <string>

namespace engine {
class World;
}

// Registers every scene and template of the game in the world.
void RegisterGame(engine::World& world);
// The scene the game starts in.
std::string StartSceneName();
