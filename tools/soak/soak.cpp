// The soak run: the real game, headless with fast fixed frames, played by the
// soak bot for a given stretch of game time. It prints its figures and fails
// (exit 1) only when a save does not load at the end; a crash or a sanitizer
// report ends the process on its own.
//   soak [--minutes N] [--data-dir DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/dev_scenes.h"
#include "app/game.h"
#include "data/database_manager.h"
#include "data/record_json.h"
#include "data/secure_save.h"
#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/temp_folder.h"
#include "soak_bot.h"

namespace {

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Whether the save at `path` is accepted and holds a readable record of its
// kind; `same` tells whether that record is the one the game held at its end.
template <class T>
bool Loads(const std::string& path, const T* held, bool& same, std::string& why) {
  std::optional<std::string> payload;
  bool migrated = false;
  const auto result = SecureSave::Read(path, payload, migrated);
  if (result != SecureSave::LoadResult::Loaded) {
    why = std::string(EnumName(result));
    return false;
  }
  T record;
  if (!FromJson(*payload, record, &why)) return false;
  same = held && ToJson(record) == ToJson(*held);
  return true;
}

// Counts the writes of the two saves among the file steps since the last call.
int SavesIn(platform::FaultyFiles& files) { return files.TakeVersionsWritten({"UserData.txt", "LocalData.txt"}); }

}  // namespace

int main(int argc, char** argv) {
  double minutes = 5;
  std::string dataDirArg;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--minutes" && i + 1 < argc) {
      minutes = std::atof(argv[++i]);
    } else if (a == "--data-dir" && i + 1 < argc) {
      dataDirArg = argv[++i];
    } else {
      std::fprintf(stderr, "usage: soak [--minutes N] [--data-dir DIR]\n");
      return 2;
    }
  }
  if (!(minutes > 0)) {
    std::fprintf(stderr, "soak: --minutes needs a positive number\n");
    return 2;
  }
  std::optional<platform::TempFolder> temp;
  if (dataDirArg.empty()) dataDirArg = temp.emplace().str();

  // Every file step passes through the disk and is counted.
  auto files = std::make_shared<platform::FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  std::string error;
  const std::string dataDir = InitPlatform(dataDirArg, &error);
  if (dataDir.empty()) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  engine::Log::Init((std::filesystem::path(dataDir) / "quillmoor.log").string());
  engine::Log::SetConsoleEnabled(false);

  engine::World world;
  RegisterGame(world);
  world.RegisterScene("Soak", [] {
    BuildDevBoot();
    engine::World::Current().CreateGameObject("SoakBot")->AddComponent<SoakBot>();
  });

  const double seconds = minutes * 60;
  long long frames = 0, worstFrame = 0;
  double worstMs = 0, totalMs = 0;
  int saves = 0;
  std::optional<double> memoryAtMinute;
  auto last = std::chrono::steady_clock::now();

  engine::RunOptions run;
  run.headless = true;
  run.headlessPaced = false;
  run.frames = static_cast<long long>(seconds * 60) + 600;  // a bound; the game clock ends the run
  run.startScene = "Soak";
  engine::RunHooks hooks;
  hooks.onStart = [&world, &last](bool headless) {
    engine::InitInput(world, headless);
    engine::InitAudio(headless);
    last = std::chrono::steady_clock::now();  // the first frame starts here
  };
  hooks.onStop = [] { engine::ShutdownAudio(); };
  hooks.onFrameEnd = [&] {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    ++frames;
    totalMs += ms;
    if (ms > worstMs) {
      worstMs = ms;
      worstFrame = frames;
    }
    saves += SavesIn(*files);
    if (!memoryAtMinute && world.time() >= 60) memoryAtMinute = ResidentMiB();
    if (world.time() >= seconds) engine::RequestQuit();
  };
  const auto started = std::chrono::steady_clock::now();
  const int rc = engine::RunGame(world, run, hooks);
  saves += SavesIn(*files);  // the quit's writes
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double memoryAtEnd = ResidentMiB();

  SoakBot::Figures figures;
  for (SoakBot* bot : engine::FindObjectsOfType<SoakBot>()) figures = bot->figures();
  const double gameSeconds = world.time();

  // The saves as the next start reads them, against what the game held when it quit.
  DatabaseManager* db = DatabaseManager::instance();
  bool savesLoad = true, sameUser = false, sameLocal = false;
  std::string why;
  if (!Loads(platform::DataFolder::PathOf("UserData.txt"), db ? &db->userData : nullptr, sameUser, why)) {
    std::printf("FAIL: UserData.txt does not load: %s\n", why.c_str());
    savesLoad = false;
  }
  if (!Loads(platform::DataFolder::PathOf("LocalData.txt"), db ? &db->localData : nullptr, sameLocal, why)) {
    std::printf("FAIL: LocalData.txt does not load: %s\n", why.c_str());
    savesLoad = false;
  }

  std::printf("soak: %.1f min of game time in %.1f s\n", gameSeconds / 60, wall);
  std::printf("  frames            %lld\n", frames);
  std::printf("  kills             %lld\n", figures.kills);
  std::printf("  deaths            %d\n", figures.deaths);
  std::printf("  maps visited      %zu (%d map changes, %d crypt runs)\n", figures.mapsVisited.size(),
              figures.mapChanges, figures.cryptRuns);
  std::printf("  panels            %d buttons pressed, %d windows closed\n", figures.panelButtons,
              figures.windowsClosed);
  std::printf("  quick-slot taps   %d\n", figures.quickSlotTaps);
  std::printf("  action button     %d presses\n", figures.actionPresses);
  std::printf("  saves written     %d\n", saves);
  std::printf("  mean frame        %.3f ms\n", frames ? totalMs / static_cast<double>(frames) : 0.0);
  std::printf("  worst frame       %.3f ms (frame %lld)\n", worstMs, worstFrame);
  if (memoryAtMinute)
    std::printf("  memory            %.1f MiB after the first minute, %.1f MiB at the end (%+.1f %%)\n",
                *memoryAtMinute, memoryAtEnd, (memoryAtEnd / *memoryAtMinute - 1) * 100);
  else
    std::printf("  memory            %.1f MiB at the end\n", memoryAtEnd);
  std::printf("  saves at the end  %s; %s the game at its end\n", savesLoad ? "load" : "DO NOT LOAD",
              sameUser && sameLocal ? "hold" : "do not hold");
  std::fflush(stdout);

  engine::Log::Shutdown();
  if (temp) {
    std::error_code ec;
    std::filesystem::remove_all(temp->str() + ".services", ec);
  }
  if (rc != 0) return rc;
  return savesLoad ? 0 : 1;
}
