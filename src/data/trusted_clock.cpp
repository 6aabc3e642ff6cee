/*
 * Computes game time from two sources. While timeAnchored is set, GameNow adds elapsed real time
 * to the instant AnchorServerTime took from a server's Date header; otherwise it uses the device
 * time, held at or above a mark kept in the settings. UpdateTrustedTime raises that mark.
 * AnchorServerTime is a coroutine, so a newer run can start while an older one waits, and
 * anchorGeneration_ decides which may write. After OnApplicationResumed it has to succeed again
 * before anchored time returns.
 */
#include "data/trusted_clock.h"

#include "data/date_value.h"

#include <charconv>
#include <ctime>
#include <optional>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/config.h"
#include "platform/http.h"
#include "platform/http_date.h"

namespace {

std::int64_t EncodeUtcBinary(GameTime t) { return ToDateTime(t).ToBinary(); }

// The instant a stored value names, or nullopt when it names no date.
std::optional<GameTime> DecodeBinary(std::int64_t value) {
  DateTime d = DateTime::FromBinary(value).ToUniversalTime();
  // Checked after the conversion to UTC, so the ticks tested are the ones FromDateTime goes on to
  // use.
  if (d.ticks < 0 || d.ticks > DateTime::kMaxTicks) return std::nullopt;
  return FromDateTime(d);
}

std::string FormatLocal(GameTime t) {
  // Floor, not truncation, so an instant half a second before 1970 becomes -1 and not 0.
  std::time_t secs = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

std::vector<std::string> TrustedClock::DefaultTimeAnchorHosts() {
  std::vector<std::string> hosts;
  // The build's own file only: one in the player's data folder could point the
  // clock at a server that serves any time.
  if (auto configured = platform::ReadBuildConfigValue("time_anchor.json", "TimeAnchorHosts")) {
    std::string list = configured->value;
    size_t start = 0;
    // `start` equals the size after a trailing comma, which gives an empty last piece. Blank
    // pieces trim to nothing and are dropped without a warning.
    while (start <= list.size()) {
      size_t comma = list.find(',', start);
      std::string host = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      host.erase(0, host.find_first_not_of(" \t"));
      host.erase(host.find_last_not_of(" \t") + 1);
      if (host.rfind("https://", 0) == 0)
        hosts.push_back(host);
      else if (!host.empty())
        engine::Log::Warning("Time anchor host ignored (not https): {}", host);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // Also reached when a configured list has no https entry left.
  if (hosts.empty()) hosts = {"https://www.google.com", "https://www.cloudflare.com", "https://www.microsoft.com"};
  return hosts;
}

TrustedClock::TrustedClock(TrustedClockHooks hooks) : hooks_(std::move(hooks)) {}

GameTime TrustedClock::DeviceNow() const {
  if (hooks_.deviceNow) return hooks_.deviceNow();
  return FromDateTime(DateTime::UtcNow());
}

DateTime ToDateTime(GameTime t) {
  // Both sides count 100 ns ticks, so only the epoch is shifted and nothing is scaled.
  return DateTime{t.time_since_epoch().count() + DateTime::kUnixEpochTicks, DateTimeKind::Utc};
}

GameTime FromDateTime(const DateTime& d) {
  DateTime utc = d.ToUniversalTime();
  return GameTime(GameTicks(utc.ticks - DateTime::kUnixEpochTicks));
}

double TrustedClock::Realtime() const {
  if (hooks_.realtimeSinceStartup) return hooks_.realtimeSinceStartup();
  return engine::Time::realtimeSinceStartup();
}

platform::HttpClient& TrustedClock::Http() const {
  return hooks_.http ? *hooks_.http : platform::DefaultHttpClient();
}

std::int64_t TrustedClock::GetTrustedTimeBinary() const {
  std::string text = hooks_.getSetting ? hooks_.getSetting(TrustedTimeKey) : std::string();
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number in range: "", "12x" and an overflow all give 0, which
  // callers read as nothing stored.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void TrustedClock::UpdateTrustedTime() {
  GameTime now = DeviceNow();
  std::int64_t stored = GetTrustedTimeBinary();
  std::optional<GameTime> mark = stored ? DecodeBinary(stored) : std::nullopt;
  // The mark only moves forward: with a mark of 10:00, a device at 09:00 changes nothing and one
  // at 11:00 writes. A stored value that decodes to no date counts as no mark and is replaced.
  if (mark && now <= *mark) return;
  if (hooks_.setSetting) hooks_.setSetting(TrustedTimeKey, std::to_string(EncodeUtcBinary(now)));
  if (hooks_.saveSettings) hooks_.saveSettings();
}

GameTime TrustedClock::NowClamped() const {
  GameTime now = DeviceNow();
  std::int64_t stored = GetTrustedTimeBinary();
  if (stored == 0) return now;
  auto mark = DecodeBinary(stored);
  return (mark && now < *mark) ? *mark : now;
}

GameTime TrustedClock::GameNow() const {
  if (!timeAnchored) return NowClamped();
  // The device clock plays no part here. Anchored at real time 12.0 and asked at 72.5, this adds
  // 60.5 s, or 605,000,000 ticks.
  auto elapsed = std::chrono::duration<double>(Realtime() - anchorRealtime);
  return anchorServerLocal + std::chrono::duration_cast<GameTicks>(elapsed);
}

void TrustedClock::OnApplicationResumed() { timeAnchored = false; }

engine::Routine TrustedClock::AnchorServerTime() {
  const std::uint64_t generation = ++anchorGeneration_;
  // Copied because the loop is suspended at co_await, and a change to TimeAnchorHosts meanwhile
  // would invalidate its iterators.
  const std::vector<std::string> hosts = TimeAnchorHosts;
  for (const std::string& host : hosts) {
    // The hosts speak https; a redirect to plain http could hand the clock any time.
    platform::HttpRequest ask;
    ask.url = host;
    ask.timeoutSeconds = anchorTimeoutSeconds;
    ask.httpsRedirectsOnly = true;
    engine::Pending<platform::HttpResponse> request = Http().Get(ask);
    co_await request;
    // Tested after each wait and before any member is written.
    if (generation != anchorGeneration_) co_return;  // a newer anchor routine owns the anchor
    const platform::HttpResponse& response = request.value();
    if (!response.succeeded()) continue;
    auto header = response.headers.Get("Date");
    if (!header || header->empty()) continue;
    auto parsed = platform::ParseHttpDate(*header);
    if (!parsed) continue;
    // No suspension separates these three writes, so GameNow cannot pair a new server time with an
    // old real time.
    anchorServerLocal = std::chrono::time_point_cast<GameTicks>(*parsed);
    anchorRealtime = Realtime();
    timeAnchored = true;
    engine::Log::Info("시간 앵커 성공: " + host + " → " + FormatLocal(anchorServerLocal));
    co_return;
  }
  engine::Log::Warning("시간 앵커 실패(오프라인?) — 폴백 사용");
}
