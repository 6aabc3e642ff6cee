/*
 * Runs the program from command line to exit code: options first, then the content check or the
 * data folder, the input script, the world with its scenes, and the main loop. Errors found before
 * the loop end the run with a message on stderr: 2 for bad options, input script or scene name, 1
 * for a missing data folder. The content check and the main loop return their own result.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/dev_art_scenes.h"
#include "app/dev_hero.h"
#include "app/dev_scenes.h"
#include "app/dev_companion.h"
#include "app/dev_story_scenes.h"
#include "app/dev_travel_scenes.h"
#include "app/game.h"
#include "app/input_script.h"
#include "app/options.h"
#include "data/content_check.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/world.h"
#include "platform/files.h"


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
  // Comes before InitPlatform, so a check needs no data folder and opens no log there.
  if (!opts->checkContent.empty()) return RunGameContentCheck(opts->checkContent, std::cout);
  std::string error2;
  std::string dataDir = InitPlatform(opts->dataDir, &error2);
  if (dataDir.empty()) {
    std::fprintf(stderr, "quillmoor: %s\n", error2.c_str());
    // Started from a desktop nobody reads the terminal: say it on screen too.
    if (!opts->headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quillmoor", error2.c_str(), nullptr);
    return 1;
  }
  engine::Log::Init((std::filesystem::path(dataDir) / "quillmoor.log").string());
  engine::Log::Info("Data folder: {}", dataDir);
  engine::Log::Info("Content folder: {}", engine::Assets::Root());

  std::optional<InputScriptPlayer> script;
  // Parsed before the world is built, so a bad script ends the run before the game starts.
  if (!opts->input.empty()) {
    std::string readError, parseError;
    auto text = platform::Files::Current().ReadAllText(opts->input, &readError);
    auto events = text ? ParseInputScript(*text, parseError) : std::nullopt;
    if (!events) {
      const std::string why = text ? parseError : "cannot read " + opts->input + ": " + readError;
      std::fprintf(stderr, "quillmoor: %s\n", why.c_str());
      return 2;
    }
    script.emplace(std::move(*events));
  }

  engine::World world;
  RegisterGame(world);
  RegisterDevScenes(world);
  RegisterDevTravelScenes(world);
  RegisterDevStoryScenes(world);
  RegisterDevCompanionScenes(world);
  RegisterDevArtScenes(world);
  RegisterDevHeroScene(world);
  engine::RunOptions run;
  run.title = "Quillmoor";
  run.headless = opts->headless;
  run.frames = opts->frames;
  run.headlessPaced = !opts->fast;
  run.screenshotPath = opts->screenshot;
  run.screenshotDir = dataDir;
  // A screenshot needs an end to the run: frames is still -1 when --frames was not given, and
  // becomes 1; a given 90 stays 90.
  if (!run.screenshotPath.empty() && run.frames < 0) run.frames = 1;
  run.startScene = opts->scene.empty() ? StartSceneName() : opts->scene;
  // The game scene needs both saves loaded: it starts through the start-up.
  if (run.startScene == "Main") run.startScene = kDevMainBootScene;
  if (!world.HasScene(run.startScene)) {
    std::fprintf(stderr, "quillmoor: no scene named '%s'\n", run.startScene.c_str());
    return 2;
  }
  // A start scene with its own logical size gets a window of twice that size, so 320 x 180 opens
  // at 640 x 360.
  if (int w = 0, h = 0; DevArtScreenSize(run.startScene, &w, &h)) {
    engine::Screen::SetLogicalSize(w, h);
    run.windowWidth = 2 * w;
    run.windowHeight = 2 * h;
  }
  engine::RunHooks hooks;
  hooks.onStart = [&world](bool headless) {
    engine::InitInput(world, headless);
    engine::InitAudio(headless);
  };
  hooks.onStop = [] { engine::ShutdownAudio(); };
  // The hooks hold references to world and script, so both must outlive RunGame. Without a script
  // this hook stays empty.
  if (script) hooks.onFrameEnd = [&world, &script] { script->Feed(world); };
  int rc = engine::RunGame(world, run, hooks);
  engine::Log::Shutdown();
  SDL_Quit();
  return rc;
}
