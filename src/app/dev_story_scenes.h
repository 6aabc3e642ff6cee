#pragma once

namespace engine {
class World;
}

// Development scenes of the story's moments, each started like the game on a
// fresh save and then played a few steps the way a player gets there:
// "DevStoryCaptain" (the hero at the captain), "DevStoryDialog" (the
// welcome accepted, then replayed from the tracker over the paused town),
// "DevStoryGate" (the hero in the town's east gate) and "DevStoryChest" (a
// chest opened on Dewdrop Field).
void RegisterDevStoryScenes(engine::World& world);
