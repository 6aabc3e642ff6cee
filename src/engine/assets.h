#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where content lives. Root() is the one answer to "the shipped assets folder",
// for the engine and for everything above it.
struct Assets {
  // The folder set by SetRoot, else $QM_ASSETS_DIR, else the first of
  // ContentCandidates() that is a folder.
  static std::string Root();
  // An empty `dir` goes back to looking the folder up.
  static void SetRoot(const std::string& dir);
  // Where a game binary looks for its content, in order: assets/ beside the
  // binary, share/quillmoor/assets of an installed layout (next to bin/), then
  // the source tree the build was made from.
  static std::vector<std::string> ContentCandidates(const std::string& binaryFolder);
  // Resource path ("Sprites/Icons/Item/Sword") plus extension -> file path.
  static std::string PathFor(const std::string& resourcePath, const std::string& ext);
  static bool Exists(const std::string& resourcePath, const std::string& ext);
  static std::optional<std::string> ReadText(const std::string& file);
};

}  // namespace engine
