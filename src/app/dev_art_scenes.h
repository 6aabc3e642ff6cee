#pragma once
#include <string>

namespace engine {
class World;
}

// Contact sheets of the sample pack's art, started with --scene:
// "DevArtCharacters" (every body sheet, frame by frame), "DevArtIcons" (every
// icon on its slot, the pictures, HUD and UI sheets and the effects) and
// "DevArtMaps" (a sample map per tile set beside all of its tiles and props).
// Each loads its sprites by the paths the game uses, so a hole shows a path
// that does not load.
void RegisterDevArtScenes(engine::World& world);

// The logical screen a contact sheet needs (it is larger than the game's);
// false for any other scene.
bool DevArtScreenSize(const std::string& scene, int* width, int* height);
