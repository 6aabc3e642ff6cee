/*
 * Holds the settings as one JSON object in memory and moves it to and from disk as a whole. Open
 * sets the path and has Load replace the object; getters and setters then touch memory alone until
 * Save. Opening again drops changes that were not saved.
 */
#include "platform/settings.h"

#include "engine/log.h"

namespace platform {
namespace {

// Parses a stored file; a damaged one gives nothing.
std::optional<nlohmann::json> ParseStore(const std::string& path) {
  auto text = Files::Current().ReadAllText(path);
  if (!text) return std::nullopt;
  // With exceptions off, malformed text comes back as a discarded value. Valid JSON such as [1] is
  // refused as well, since the store is looked up by key.
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

Settings& Settings::Instance() {
  static Settings settings;
  return settings;
}

Settings& Settings::Open(const std::string& dir) {
  auto& s = Instance();
  s.path_ = dir + '/' + kFileName;
  s.Load();
  return s;
}

void Settings::Load() {
  values_ = nlohmann::json::object();
  auto& files = Files::Current();
  if (!files.Exists(path_) && !files.Exists(path_ + ".bak")) return;
  // An interrupted save leaves the previous store as ".bak" (or the new one as ".tmp").
  for (const auto& candidate : {path_, path_ + ".tmp", path_ + ".bak"}) {
    if (!files.Exists(candidate)) continue;
    if (auto parsed = ParseStore(candidate)) {
      values_ = std::move(*parsed);
      if (candidate != path_) engine::Log::Warning("Settings read from {}", candidate);
      return;
    }
  }
  engine::Log::Warning("Settings file {} is unreadable; starting with empty settings", path_);
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  // The type test comes first because get would throw on a value of another kind.
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Settings::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void Settings::SetInt(const std::string& key, int value) { values_[key] = value; }

bool Settings::HasKey(const std::string& key) const { return values_.contains(key); }

void Settings::DeleteKey(const std::string& key) { values_.erase(key); }

void Settings::DeleteAll() { values_ = nlohmann::json::object(); }

// The replace handler writes invalid UTF-8 in a value as U+FFFD; the default handler would throw
// out of this method.
IoResult Settings::Save() {
  if (path_.empty()) return IoResult::Fail("settings store has no folder");
  // A failed write leaves no half-made store behind (see ReplaceFile).
  return ReplaceFile(path_, values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace platform
