#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

// Small sprites (icons, pictures) are packed into sheets; the atlas index maps
// each path that the game loads to the sheet and sprite holding it, so
// Sprites::Load("Sprites/Icons/Item/BronzeSword") finds sprite "BronzeSword" of
// sheet "Sprites/Icons/Item". The index is Sprites/atlas.json under the assets
// folder, written by the art generator:
//
//   {"sprites": {"Sprites/Icons/Item/BronzeSword": "Sprites/Icons/Item:BronzeSword", ...}}
struct SpriteAtlasEntry {
  std::string sheet;
  std::string name;
};

class SpriteAtlas {
 public:
  static constexpr const char* kFile = "Sprites/atlas.json";

  // Nullopt (and *error set) when the text is not an index.
  static std::optional<SpriteAtlas> Parse(const std::string& text, std::string* error = nullptr);
  // The index of an assets folder; empty when the folder has none. A damaged
  // index is logged and read as empty.
  static SpriteAtlas Load(const std::string& assetsRoot);
  // The index of the current assets root, read once per root.
  static std::shared_ptr<const SpriteAtlas> Current();
  static void ClearCache();

  const SpriteAtlasEntry* Find(const std::string& path) const;
  size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, SpriteAtlasEntry> entries_;
};

// Whether sprite paths load under an assets folder, answered from the files
// alone (no image is decoded): the path has an image of its own, or the atlas
// names a sheet whose image exists and whose sidecar lists the sprite.
class SpritePathCheck {
 public:
  explicit SpritePathCheck(std::string assetsRoot);
  bool Resolves(const std::string& path);

 private:
  const std::set<std::string>& SheetNames(const std::string& sheet);
  std::string root_;
  SpriteAtlas atlas_;
  std::map<std::string, std::set<std::string>> names_;  // by sheet; empty when unreadable
};

}  // namespace engine
