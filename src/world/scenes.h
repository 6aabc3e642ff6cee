#pragma once

namespace engine {
class World;
}

// The game's scenes: the start scene, "CharacterSlot" and "Main".
void RegisterWorldScenes(engine::World& world);
inline constexpr const char* kStartSceneName = "Start";
