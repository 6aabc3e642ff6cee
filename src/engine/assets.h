#pragma once
#include <optional>
#include <string>

namespace engine {

// Where content lives: QM_ASSETS_DIR in the environment, else the source tree's assets/.
struct Assets {
  static std::string Root();
  static void SetRoot(const std::string& dir);
  // Resource path ("Sprites/Icons/Item/Sword") plus extension -> file path.
  static std::string PathFor(const std::string& resourcePath, const std::string& ext);
  static bool Exists(const std::string& resourcePath, const std::string& ext);
  static std::optional<std::string> ReadText(const std::string& file);
};

}  // namespace engine
