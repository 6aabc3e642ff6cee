#pragma once
#include <ostream>
#include <string>

namespace engine {
class World;
}

// Registers every scene and template of the game in the world.
void RegisterGame(engine::World& world);
// The scene the game starts in.
std::string StartSceneName();

// The content check of the tables (and their texts) in `tablesDir`, of the
// effect templates the game registers for its magics, and of the backgrounds
// beside it (`tablesDir`/../Backgrounds) when that folder exists.
// 0 for a sound pack, 1 otherwise; every problem goes to `report`.
int RunGameContentCheck(const std::string& tablesDir, std::ostream& report);

// Points the platform layer at the data folder: settings, saves, the log and
// the local service stand-ins. Returns the folder used.
std::string InitPlatform(const std::string& dataDirFromCli, std::string* error);
