#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace platform {

// How a local stand-in for an online service behaves, so that every branch of
// the game's handling can be seen: answer normally, fail, cancel, or never answer.
struct StandInBehaviour {
  enum class Mode { Ok, Fail, Cancel, Never };
  Mode mode = Mode::Ok;
  double delaySeconds = 0.2;  // answers arrive on the main thread after this much real time

  // Reads {"mode": "ok|fail|cancel|never", "delay": seconds} from a JSON object,
  // then the environment variables <envPrefix>_MODE and <envPrefix>_DELAY on top.
  static StandInBehaviour From(const nlohmann::json& j, const std::string& envPrefix);
  static std::optional<Mode> ParseMode(const std::string& text);
};

// The stand-ins keep their state in a folder of their own beside the player's
// data folder ("<data>.services"), never inside the save files.
std::string StandInFolderFor(const std::string& dataDir);

// Small JSON file helpers for the stand-ins' state (write to a temporary file, then rename).
std::optional<nlohmann::json> ReadJsonFile(const std::string& path);
bool WriteJsonFile(const std::string& path, const nlohmann::json& j);

// Schedules fn on the main thread once `delay` seconds of real time have passed.
void AnswerLater(double delay, std::function<void()> fn);

}  // namespace platform
