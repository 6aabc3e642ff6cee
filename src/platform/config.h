#pragma once
#include <optional>
#include <string>

namespace platform {

// A configured value and where it came from (for logs: the value itself is
// never logged, since some of these are secrets).
struct ConfigValue {
  std::string value;
  std::string origin;
};

// Looks a value up in order: the environment variable `envVar` (when given),
// member `key` of the JSON file `fileName` in the data folder, the same in the
// shipped assets/config/ folder. Nothing when none has it.
std::optional<ConfigValue> ReadConfigValue(const std::string& fileName, const std::string& key,
                                           const char* envVar = nullptr);

// The same from the shipped assets/config/ folder only: for values a player
// must not be able to change.
std::optional<ConfigValue> ReadBuildConfigValue(const std::string& fileName, const std::string& key);

}  // namespace platform
