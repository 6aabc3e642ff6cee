#pragma once

namespace engine {
class World;
}  // namespace engine

// Registers the item panels' templates: "Prefabs/UI/Panels/InventoryUI".
void RegisterItemTemplates(engine::World& world);
