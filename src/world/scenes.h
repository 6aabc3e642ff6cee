#pragma once

namespace engine {
class World;
}

// The game's scenes: the start scene, "CharacterSlot" and "Main", with the
// templates the main scene builds from (backgrounds, the hero).
void RegisterWorldScenes(engine::World& world);
// The start scene's objects, for a development scene that starts the same way.
void BuildStartScene();
inline constexpr const char* kStartSceneName = "Start";
