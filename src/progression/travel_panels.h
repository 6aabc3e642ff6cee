#pragma once

namespace engine {
class World;
}  // namespace engine

// Registers the mission board and the teleport panel ("Prefabs/UI/Panels/
// MissionUI", "Prefabs/UI/Panels/TeleportUI") with their rows and slots
// ("Prefabs/UI/MissionListItem", "MapListItem", "StageSlotItem",
// "DungeonSlotItem", "WholeFieldSlotItem").
void RegisterTravelPanels(engine::World& world);
