/*
 * Chooses and checks the folder for saves and keeps its path in one process-wide string. Resolve
 * picks a candidate, creates it and has Probe exercise it; Current runs Resolve when the string is
 * still empty, while SetCurrent stores a path without creating or probing it. PathOf builds on
 * Current, so the first path asked for may set off the whole resolution. AssetsFolder only
 * forwards to the engine's asset root.
 */
#include "platform/data_folder.h"

#include <SDL.h>
#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/files.h"

namespace platform {
namespace {

std::string& CurrentData() {
  static std::string dir;
  return dir;
}

// Stops at one character, so the root "/" stays whole; "saves//" becomes "saves".
std::string WithoutTrailingSeparator(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace

std::string DataFolder::Resolve(const std::string& explicitDir, std::string* error) {
  std::string dir = explicitDir;
  if (dir.empty()) {
    if (const char* env = std::getenv("QM_DATA_DIR"); env && *env) dir = env;
  }
  if (dir.empty()) {
    char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor");
    if (!pref) {
      if (error) *error = std::string("no per-user folder: ") + SDL_GetError();
      return {};
    }
    dir = pref;
    // SDL allocated the string, so it goes back to SDL, after the copy into dir.
    SDL_free(pref);
  }
  dir = WithoutTrailingSeparator(dir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    if (error) *error = "cannot create data folder " + dir + ": " + (ec ? ec.message() : "not a folder");
    return {};
  }
  if (auto problem = Probe(dir)) {
    if (error) *error = "cannot use data folder " + dir + ": " + *problem;
    return {};
  }
  return dir;
}

std::optional<std::string> DataFolder::Probe(const std::string& dir) {
  // Listing it needs read and search access; a folder without them reads as
  // empty, and a new game would start in place of the player's save.
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return std::string("cannot list it: ") + std::strerror(errno);
  // readdir returns null both at the end and on failure; only errno, cleared first, tells them
  // apart. It is then kept before closedir can change it.
  errno = 0;
  while (::readdir(listing)) {
  }
  const int listError = errno;
  ::closedir(listing);
  if (listError) return std::string("cannot list it: ") + std::strerror(listError);

  // A read-only folder or a full disk would give a game in which nothing is saved.
  auto& files = Files::Current();
  const std::string probe = dir + Separator() + ".quillmoor-probe";
  const std::string text = "probe";
  IoResult r = files.Write(probe, text);
  if (r) r = files.Flush(probe);
  if (r && files.ReadAllText(probe).value_or("") != text) r = IoResult::Fail("a file written there reads back wrong");
  // Tried even after a failed step, so that a partly written probe is not left behind; its own
  // error counts only when the rest succeeded.
  IoResult removed = files.Delete(probe);
  if (!r) return r.error;
  if (!removed) return removed.error;
  return std::nullopt;
}

const std::string& DataFolder::Current() {
  auto& dir = CurrentData();
  if (dir.empty()) {
    std::string error;
    dir = Resolve("", &error);
    if (dir.empty()) {
      engine::Log::Error("Data folder unavailable: {}", error);
      // The working directory is taken unprobed; being non-empty, it also keeps later calls from
      // resolving again.
      dir = ".";
    }
  }
  return dir;
}

// An empty path makes the next Current resolve anew.
void DataFolder::SetCurrent(const std::string& dir) { CurrentData() = WithoutTrailingSeparator(dir); }

std::string DataFolder::PathOf(const std::string& fileName) { return Current() + Separator() + fileName; }

std::string AssetsFolder::Current() { return engine::Assets::Root(); }

void AssetsFolder::SetCurrent(const std::string& dir) { engine::Assets::SetRoot(dir); }

}  // namespace platform
