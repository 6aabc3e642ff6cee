#pragma once
#include <optional>
#include <string>

namespace platform {

// The folder that keeps the player's saves and settings.
class DataFolder {
 public:
  // The folder named by the app (--data-dir), else $QM_DATA_DIR, else the
  // system's per-user folder for the game. Creates it and probes it. Empty
  // (with `error` set) when no usable folder could be had.
  static std::string Resolve(const std::string& explicitDir = "", std::string* error = nullptr);
  // Whether saves can live in `dir`: it can be listed, and a small file can be
  // created, pushed to disk, read back and removed. Why not, or nothing.
  static std::optional<std::string> Probe(const std::string& dir);

  // The folder in use; resolved from the environment on first use when the app
  // has not set one.
  static const std::string& Current();
  static void SetCurrent(const std::string& dir);

  static char Separator() { return '/'; }
  // Current() + separator + fileName.
  static std::string PathOf(const std::string& fileName);
};

// The read-only content folder (assets/): engine::Assets::Root(), the one
// answer for the engine and the game (set by the app, else $QM_ASSETS_DIR,
// else found beside the binary, in an installed layout or the source tree).
class AssetsFolder {
 public:
  static std::string Current();
  static void SetCurrent(const std::string& dir);
};

}  // namespace platform
