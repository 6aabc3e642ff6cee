#pragma once

namespace engine {
class World;
}

// The development scene "DevMagic": a stand-in hero among 12 monsters, a
// button per magic of the content pack (named "Cast" + StringId) and per
// environment buff ("Buff" + StringId), and the buff bar. It keeps its saves
// in the folder "DevMagic" inside the data folder, never in the player's own.
// Needs the buff and magic templates (RegisterGame).
void RegisterDevMagicScene(engine::World& world);
