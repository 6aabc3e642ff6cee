#include "data/trusted_clock.h"

#include <charconv>
#include <ctime>
#include <optional>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/http.h"
#include "platform/http_date.h"

namespace {

// ---- 64-bit stored dates: ticks since 0001-01-01 in the low 62 bits, the
// kind in the top two (01 UTC, 1x local, 00 unspecified).
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

std::int64_t EncodeUtcBinary(GameTime t) {
  std::int64_t ticks = t.time_since_epoch().count() + kTicksAtUnixEpoch;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kUtcFlag);
}

// The instant a stored value names, or nullopt when it names no date. Local
// values hold UTC ticks already (wrapped below zero); unspecified ones are
// read as UTC.
std::optional<GameTime> DecodeBinary(std::int64_t value) {
  auto bits = static_cast<std::uint64_t>(value);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kLocalFlag) && ticks > kMaxTicks) ticks -= kTicksCeiling;
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return GameTime(GameTicks(ticks - kTicksAtUnixEpoch));
}

std::string FormatLocal(GameTime t) {
  std::time_t secs = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

std::vector<std::string> TrustedClock::DefaultTimeAnchorHosts() {
  return {"https://www.google.com", "https://www.cloudflare.com", "https://www.microsoft.com"};
}

TrustedClock::TrustedClock(TrustedClockHooks hooks) : hooks_(std::move(hooks)) {}

GameTime TrustedClock::DeviceNow() const {
  if (hooks_.deviceNow) return hooks_.deviceNow();
  return std::chrono::time_point_cast<GameTicks>(std::chrono::system_clock::now());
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
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void TrustedClock::UpdateTrustedTime() {
  GameTime now = DeviceNow();
  std::int64_t stored = GetTrustedTimeBinary();
  std::optional<GameTime> mark = stored ? DecodeBinary(stored) : std::nullopt;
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
  auto elapsed = std::chrono::duration<double>(Realtime() - anchorRealtime);
  return anchorServerLocal + std::chrono::duration_cast<GameTicks>(elapsed);
}

void TrustedClock::OnApplicationResumed() { timeAnchored = false; }

engine::Routine TrustedClock::AnchorServerTime() {
  const std::uint64_t generation = ++anchorGeneration_;
  const std::vector<std::string> hosts = TimeAnchorHosts;
  for (const std::string& host : hosts) {
    engine::Pending<platform::HttpResponse> request = Http().Get(host, anchorTimeoutSeconds);
    co_await request;
    if (generation != anchorGeneration_) co_return;  // a newer anchor routine owns the anchor
    const platform::HttpResponse& response = request.value();
    if (!response.succeeded()) continue;
    auto header = response.headers.Get("Date");
    if (!header || header->empty()) continue;
    auto parsed = platform::ParseHttpDate(*header);
    if (!parsed) continue;
    anchorServerLocal = std::chrono::time_point_cast<GameTicks>(*parsed);
    anchorRealtime = Realtime();
    timeAnchored = true;
    engine::Log::Info("시간 앵커 성공: " + host + " → " + FormatLocal(anchorServerLocal));
    co_return;
  }
  engine::Log::Warning("시간 앵커 실패(오프라인?) — 폴백 사용");
}
