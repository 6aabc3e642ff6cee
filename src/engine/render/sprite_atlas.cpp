/*
 * Reads the JSON index that maps sprite paths to a sheet and a sprite name, and answers lookups in
 * it. Load reads the file and hands its text to Parse, turning a missing or bad index into an
 * empty one; Current keeps Load's result for the present assets root behind a mutex.
 * SpritePathCheck stays apart from that shared copy: it loads an index for its own root and
 * remembers the names that each queried sheet lists.
 */
#include "engine/render/sprite_atlas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {

std::optional<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SpriteAtlas> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object())
    return fail("expected {\"sprites\": {path: \"sheet:name\"}}");
  SpriteAtlas atlas;
  for (auto& [path, ref] : j["sprites"].items()) {
    // One bad entry rejects the whole index, so a caller never gets a partly filled one.
    if (!ref.is_string()) return fail("entry " + path + " is not a text");
    const std::string& s = ref.get_ref<const std::string&>();
    // The last colon splits the text, so "A:B:C" means sheet "A:B" and sprite "C". An empty sheet
    // or name is refused.
    auto colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
      return fail("entry " + path + " is not \"sheet:name\"");
    atlas.entries_[path] = {s.substr(0, colon), s.substr(colon + 1)};
  }
  return atlas;
}

SpriteAtlas SpriteAtlas::Load(const std::string& assetsRoot) {
  auto file = (std::filesystem::path(assetsRoot) / kFile).string();
  auto text = Assets::ReadText(file);
  if (!text) return {};
  std::string error;
  auto atlas = Parse(*text, &error);
  if (!atlas) {
    Log::Warning("Sprite atlas {} is unreadable ({}); packed sprites will not load", file, error);
    return {};
  }
  return std::move(*atlas);
}

namespace {
struct AtlasCache {
  std::mutex mutex;
  std::string root;
  std::shared_ptr<const SpriteAtlas> atlas;
};
AtlasCache& TheAtlasCache() {
  static AtlasCache c;
  return c;
}
}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Current() {
  auto& c = TheAtlasCache();
  std::lock_guard lock(c.mutex);
  std::string root = Assets::Root();
  // A changed root forces a reload. Callers still holding the earlier pointer keep their index
  // alive and unchanged.
  if (!c.atlas || c.root != root) {
    c.atlas = std::make_shared<const SpriteAtlas>(Load(root));
    c.root = root;
  }
  return c.atlas;
}

void SpriteAtlas::ClearCache() {
  auto& c = TheAtlasCache();
  std::lock_guard lock(c.mutex);
  c.atlas.reset();
}

// The pointer leads into this atlas's map, so it must not outlive the atlas.
const SpriteAtlasEntry* SpriteAtlas::Find(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

SpritePathCheck::SpritePathCheck(std::string assetsRoot)
    : root_(std::move(assetsRoot)), atlas_(SpriteAtlas::Load(root_)) {}

bool SpritePathCheck::Resolves(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::path(root_) / (path + ".png"), ec)) return true;
  const SpriteAtlasEntry* e = atlas_.Find(path);
  return e && SheetNames(e->sheet).count(e->name) > 0;
}

const std::set<std::string>& SpritePathCheck::SheetNames(const std::string& sheet) {
  auto it = names_.find(sheet);
  if (it != names_.end()) return it->second;
  std::set<std::string> names;
  std::filesystem::path base = std::filesystem::path(root_) / sheet;
  std::error_code ec;
  if (std::filesystem::is_regular_file(base.string() + ".png", ec)) {
    auto j = nlohmann::json::parse(Assets::ReadText(base.string() + ".sheet.json").value_or(""), nullptr, false);
    if (j.is_object() && j.contains("sprites") && j["sprites"].is_array())
      for (auto& s : j["sprites"])
        if (s.is_object() && s.contains("name") && s["name"].is_string()) names.insert(s["name"].get<std::string>());
  }
  // Empty sets are stored too, so a sheet without an image or readable names is looked up on disk
  // once per checker.
  return names_.emplace(sheet, std::move(names)).first->second;
}

}  // namespace engine
