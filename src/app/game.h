#pragma once
#include <string>

namespace engine {
class World;
}

// Registers every scene and template of the game in the world.
void RegisterGame(engine::World& world);
// The scene the game starts in.
std::string StartSceneName();

// Points the platform layer at the data folder: settings, saves, the log and
// the local service stand-ins. Returns the folder used.
std::string InitPlatform(const std::string& dataDirFromCli, std::string* error);
