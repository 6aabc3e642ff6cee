#pragma once

namespace engine {
class World;
}  // namespace engine

// The templates of the quest book and the story: "Prefabs/UI/Panels/DialogUI".
void RegisterProgressionTemplates(engine::World& world);
