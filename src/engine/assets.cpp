/*
 * Locates the shipped content folder, builds file paths inside it and reads whole files as text.
 * The root is worked out again for each path, so a new override or environment value takes effect
 * on the next lookup, while the folder found by searching is looked up once and kept.
 */
#include "engine/assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

std::string& RootOverride() {
  static std::string r;
  return r;
}

// Keeps at least one character, so "/" stays the root instead of turning empty.
std::string WithoutTrailingSeparator(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

// The folder of the running binary; empty when the system cannot tell.
std::string BinaryFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  // SDL's path ends in a separator; left on, parent_path() of "/opt/bin/" would be "/opt/bin"
  // rather than "/opt", and the installed layout would be missed.
  return WithoutTrailingSeparator(dir);
}

// Looked up once: the binary does not move while it runs.
const std::string& FoundRoot() {
  static std::once_flag once;
  static std::string root;
  std::call_once(once, [] {
    auto candidates = Assets::ContentCandidates(BinaryFolder());
    // back() is valid because ContentCandidates() adds its last entry whatever the binary folder
    // is.
    root = candidates.back();  // the source tree, even when it is gone: its path shows in the errors
    for (const auto& dir : candidates) {
      std::error_code ec;
      if (std::filesystem::is_directory(dir, ec)) {
        root = dir;
        break;
      }
    }
  });
  return root;
}

}  // namespace

std::vector<std::string> Assets::ContentCandidates(const std::string& binaryFolder) {
  std::vector<std::string> out;
  if (!binaryFolder.empty()) {
    const std::filesystem::path bin(binaryFolder);
    out.push_back((bin / "assets").string());
    out.push_back((bin.parent_path() / "share" / "quillmoor" / "assets").lexically_normal().string());
  }
#ifdef QM_ASSETS_DIR
  out.push_back(QM_ASSETS_DIR);
#else
  out.push_back("assets");
#endif
  return out;
}

std::string Assets::Root() {
  if (!RootOverride().empty()) return RootOverride();
  // An empty variable counts as unset.
  if (const char* env = std::getenv("QM_ASSETS_DIR"); env && *env) return WithoutTrailingSeparator(env);
  return FoundRoot();
}

void Assets::SetRoot(const std::string& dir) { RootOverride() = dir.empty() ? dir : WithoutTrailingSeparator(dir); }

std::string Assets::PathFor(const std::string& resourcePath, const std::string& ext) {
  return (std::filesystem::path(Root()) / (resourcePath + ext)).string();
}

bool Assets::Exists(const std::string& resourcePath, const std::string& ext) {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathFor(resourcePath, ext), ec);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives nullopt, an empty one
// an empty string.
std::optional<std::string> Assets::ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
