/*
 * Looks up string settings by trying sources in a fixed order and returning the first hit together
 * with where it was found. Both lookups read JSON through FromFile; ReadConfigValue asks the
 * environment and the data folder before the shipped copy, ReadBuildConfigValue the shipped copy
 * alone. Nothing is cached, so a file is read afresh on each call.
 */
#include "platform/config.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/files.h"

namespace platform {
namespace {

// An absent file or key is passed over silently, since the next source may have it; unreadable or
// malformed content also yields nothing, but with a warning.
std::optional<std::string> FromFile(const std::string& path, const std::string& key) {
  auto& files = Files::Current();
  if (!files.Exists(path)) return std::nullopt;
  auto text = files.ReadAllText(path);
  if (!text) {
    engine::Log::Warning("Cannot read config file {}", path);
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("Config file {} is not a JSON object", path);
    return std::nullopt;
  }
  auto it = json.find(key);
  if (it == json.end()) return std::nullopt;
  if (!it->is_string()) {
    engine::Log::Warning("Config file {}: {} is not a string", path, key);
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

std::optional<ConfigValue> ReadConfigValue(const std::string& fileName, const std::string& key, const char* envVar) {
  if (envVar) {
    // An empty variable counts as unset, whereas an empty string in a file is a hit and hides
    // later sources.
    if (const char* env = std::getenv(envVar); env && *env) return ConfigValue{env, std::string("$") + envVar};
  }
  for (const std::string& path : {DataFolder::PathOf(fileName), AssetsFolder::Current() + "/config/" + fileName}) {
    if (auto value = FromFile(path, key)) return ConfigValue{*value, path};
  }
  return std::nullopt;
}

}  // namespace platform

namespace platform {

std::optional<ConfigValue> ReadBuildConfigValue(const std::string& fileName, const std::string& key) {
  std::string path = AssetsFolder::Current() + "/config/" + fileName;
  if (auto value = FromFile(path, key)) return ConfigValue{*value, path};
  return std::nullopt;
}

}  // namespace platform
