#pragma once

namespace engine {
class World;
}  // namespace engine

// Development scenes of the bag screens, on a seeded bag and a hero of fixed
// stats, with the saves kept in files of their own ("DevInventory.*.txt" in
// the data folder), so the player's saves are never touched:
// "DevInventory" (the Gear tab with legendary, worn and broken tiles and an
// engraved sword's detail), "DevInventorySplit" (the split window),
// "DevInventoryRewards" (the several-rewards window) and "DevQuickSlots" (the
// bar with one slot on auto and one cooling down).
void RegisterDevInventoryScenes(engine::World& world);
