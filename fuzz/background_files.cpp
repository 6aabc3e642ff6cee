// A background file (map layout and markers), as the game reads it when it
// registers the background templates and as the content check reads it; a
// file that reads is also built into its object tree.
#include <string>

#include "engine/world.h"
#include "fuzz_support.h"
#include "world/main_scene.h"
#include "world/map/background_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  const std::string dir = fuzz::Scratch("background_files");
  for (const char* name : {"Town", "Field", "Cave"}) fuzz::Put(dir + "/" + name + ".json", text);
  CheckBackgrounds(fuzz::FixturePack(), dir, MainScene::kScenePlayerPos);
  auto parsed = BackgroundData::Parse("Field", text);
  // Building draws from the disk's sprites; keep it to maps of a sane size.
  if (parsed && parsed->layout.width * parsed->layout.height <= 64 * 64) {
    engine::World world;
    world.MakeCurrent();
    BuildBackground(*parsed, nullptr);
    world.Step(1.0f / 60);
  }
  return 0;
}
