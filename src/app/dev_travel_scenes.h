#pragma once

namespace engine {
class World;
}

// Development scenes of the mission board and the teleport panel, each started
// like the game and then set up the way a player would find it:
// "DevMissionBoard" (a board with one mission under way, its countdown and the
// paid refresh), "DevTeleportField" (the field areas with a few maps reached),
// "DevTeleportDungeon" (the dungeon tab with the crypt still locked) and
// "DevTeleportDrops" (the drop preview of the volcano).
void RegisterDevTravelScenes(engine::World& world);
