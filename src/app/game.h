#pragma once
#include <ostream>
#include <string>

namespace engine {
class World;
}

// Registers every scene and template of the game in the world.
void RegisterGame(engine::World& world);
// The content check of --check-content: the tables (RunContentCheck) and then
// the templates the game registers for them. 0 for a sound pack, 1 otherwise.
int RunGameContentCheck(const std::string& tablesDir, std::ostream& report);
// The scene the game starts in.
std::string StartSceneName();

// Points the platform layer at the data folder: settings, saves, the log and
// the local service stand-ins. Returns the folder used.
std::string InitPlatform(const std::string& dataDirFromCli, std::string* error);
