#pragma once

namespace engine {
class World;
}  // namespace engine

// Development scenes of the bag screens, on a seeded bag and a hero of fixed
// stats; what the benches change is saved in files of their own
// ("DevInventory.*.txt" in the data folder), never in the player's saves:
// "DevInventory" (the Gear tab with legendary, worn and broken tiles and an
// engraved sword's detail), "DevInventorySplit" (the split window),
// "DevInventoryRewards" (the several-rewards window) and "DevQuickSlots" (the
// bar with one slot on auto and one cooling down). "DevBagPlay" starts the
// game itself (scene "Main" on the player's saves) and adds a steel sword +2
// and five small red potions to the bag, and takes 40 health, once play runs.
void RegisterDevInventoryScenes(engine::World& world);
