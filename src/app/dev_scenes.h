#pragma once
#include <string>

#include "data/enums.h"

namespace engine {
class World;
}

// Development scenes, started with --scene: "Dev" shows sprites, the camera,
// world-space bars and texts, and every widget of the UI toolkit; "DevPopups"
// opens each generic window (needs RegisterUiTemplates); "DevMeadow1" starts
// like the game and enters Meadow1 by its west gate; "DevEffects" hits a
// dummy with sparks, numbers, criticals and level-ups (needs the world's
// templates); "DevCrypt" starts like the game in the Easy crypt with a hero
// of level 30 at full health; the run brings its boss a minute in.
void RegisterDevScenes(engine::World& world);

// "--scene Main" starts here: the start screen's start-up (both saves loaded),
// then scene "Main" at once, without waiting for the start button.
inline constexpr const char* kDevMainBootScene = "DevMainBoot";

// The start screen's start-up, then scene "Main" as soon as the start button
// would show, at `map` (a Maps StringId; empty: the stored map) arriving by
// `arrival`: the boot of the development scenes that play the game.
void BuildDevBoot(const std::string& map = "", PlayerSpawnType arrival = PlayerSpawnType::Default);
