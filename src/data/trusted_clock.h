#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/date_value.h"
#include "engine/routine.h"

namespace platform {
class HttpClient;
}

// 100 ns ticks, the resolution of stored dates; a time point of these spans
// every year from 1 to 9999 (the system clock's nanoseconds do not).
using GameTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// An instant. Whether it is shown as local or UTC time is a matter of display.
using GameTime = std::chrono::time_point<std::chrono::system_clock, GameTicks>;

// Between the clock's instants and stored date values (UTC kind).
DateTime ToDateTime(GameTime t);
GameTime FromDateTime(const DateTime& d);

// What the clock needs from the outside; the data manager plugs in the
// settings store. Missing settings hooks read as "nothing stored" and skip
// writes; missing clocks use the system clock and the engine's real time.
struct TrustedClockHooks {
  std::function<std::string(const std::string& key)> getSetting;  // "" when absent
  std::function<void(const std::string& key, const std::string& value)> setSetting;
  std::function<void()> saveSettings;  // write the settings store to disk now
  std::function<GameTime()> deviceNow;
  std::function<double()> realtimeSinceStartup;
  platform::HttpClient* http = nullptr;  // default: the shared curl client
};

// The game clock the player cannot wind back: the time of a web server's
// Date header plus real time elapsed, or offline the device time raised to
// the latest main-save write.
class TrustedClock {
 public:
  static constexpr const char* TrustedTimeKey = "sv_trusted_utc";
  static std::vector<std::string> DefaultTimeAnchorHosts();

  explicit TrustedClock(TrustedClockHooks hooks = {});

  bool timeAnchored = false;
  GameTime anchorServerLocal{};
  double anchorRealtime = 0;
  // Asked in order; part of the build's configuration (assets/config/time_anchor.json,
  // overridable by the same file in the data folder), not of the player's stored
  // settings, which the game itself rewrites.
  std::vector<std::string> TimeAnchorHosts = DefaultTimeAnchorHosts();
  double anchorTimeoutSeconds = 5.0;

  GameTime GameNow() const;
  GameTime NowClamped() const;
  std::int64_t GetTrustedTimeBinary() const;
  // Raises the mark to the device's time; called after every main-save write.
  void UpdateTrustedTime();
  // Asks the hosts in order until one gives a usable Date. Only the newest
  // routine may write the anchor: an older one still waiting when a newer one
  // begins (start-up, then a resume) ends without touching it.
  engine::Routine AnchorServerTime();
  // Back from the background: fall back to the device clock until the next
  // anchor succeeds.
  void OnApplicationResumed();

 private:
  GameTime DeviceNow() const;
  double Realtime() const;
  platform::HttpClient& Http() const;

  TrustedClockHooks hooks_;
  std::uint64_t anchorGeneration_ = 0;
};
