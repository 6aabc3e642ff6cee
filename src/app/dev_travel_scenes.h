#pragma once

namespace engine {
class World;
}

// Development scenes of the mission board and the teleport panel, each started
// like the game and then set up the way a player would find it:
// "DevMissionBoard" (a board with one mission under way, its countdown and the
// paid refresh), "DevTeleportField" (the field areas with a few maps reached),
// "DevTeleportDungeon" (the dungeon tab with the crypt still locked) and
// "DevTeleportDrops" (the drop preview of the volcano); "DevTravelPlay" plays
// a mission from the captain's board to its reward and two trips through the
// portal (to the mission's meadow and into the crypt), logging each step.
void RegisterDevTravelScenes(engine::World& world);
