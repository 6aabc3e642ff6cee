#include "platform/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/assets.h"
#include "engine/log.h"

namespace platform {
namespace {

std::string& CurrentData() {
  static std::string dir;
  return dir;
}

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
    SDL_free(pref);
  }
  dir = WithoutTrailingSeparator(dir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    if (error) *error = "cannot create data folder " + dir + ": " + (ec ? ec.message() : "not a folder");
    return {};
  }
  return dir;
}

const std::string& DataFolder::Current() {
  auto& dir = CurrentData();
  if (dir.empty()) {
    std::string error;
    dir = Resolve("", &error);
    if (dir.empty()) {
      engine::Log::Error("Data folder unavailable: {}", error);
      dir = ".";
    }
  }
  return dir;
}

void DataFolder::SetCurrent(const std::string& dir) { CurrentData() = WithoutTrailingSeparator(dir); }

std::string DataFolder::PathOf(const std::string& fileName) { return Current() + Separator() + fileName; }

std::string AssetsFolder::Current() { return engine::Assets::Root(); }

void AssetsFolder::SetCurrent(const std::string& dir) { engine::Assets::SetRoot(dir); }

}  // namespace platform
