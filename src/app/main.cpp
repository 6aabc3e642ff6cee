#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/dev_scenes.h"
#include "app/game.h"
#include "app/options.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

std::string ResolveDataDir(const std::string& fromCli) {
  std::string dir = fromCli;
  if (dir.empty())
    if (const char* env = std::getenv("QM_DATA_DIR")) dir = env;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor")) {
      dir = pref;
      SDL_free(pref);
    }
  }
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto opts = ParseGameOptions(argc, argv, error);
  if (!opts) {
    std::fprintf(stderr, "quillmoor: %s\n\n%s", error.c_str(), GameUsage().c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
  std::string dataDir = ResolveDataDir(opts->dataDir);
  engine::Log::Init((std::filesystem::path(dataDir) / "quillmoor.log").string());
  engine::Log::Info("Data folder: {}", dataDir);

  engine::World world;
  RegisterGame(world);
  RegisterDevScenes(world);
  engine::RunOptions run;
  run.title = "Quillmoor";
  run.headless = opts->headless;
  run.frames = opts->frames;
  run.screenshotPath = opts->screenshot;
  run.screenshotDir = dataDir;
  if (!run.screenshotPath.empty() && run.frames < 0) run.frames = 1;
  run.startScene = opts->scene.empty() ? StartSceneName() : opts->scene;
  if (!world.HasScene(run.startScene)) {
    std::fprintf(stderr, "quillmoor: no scene named '%s'\n", run.startScene.c_str());
    return 2;
  }
  int rc = engine::RunGame(world, run);
  engine::Log::Shutdown();
  SDL_Quit();
  return rc;
}
