#include "engine/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string& RootOverride() {
  static std::string r;
  return r;
}
}  // namespace

std::string Assets::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("QM_ASSETS_DIR"); env && *env) return env;
#ifdef QM_ASSETS_DIR
  return QM_ASSETS_DIR;
#else
  return "assets";
#endif
}

void Assets::SetRoot(const std::string& dir) { RootOverride() = dir; }

std::string Assets::PathFor(const std::string& resourcePath, const std::string& ext) {
  return (std::filesystem::path(Root()) / (resourcePath + ext)).string();
}

bool Assets::Exists(const std::string& resourcePath, const std::string& ext) {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathFor(resourcePath, ext), ec);
}

std::optional<std::string> Assets::ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
