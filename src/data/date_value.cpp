/*
 * Reads the clock, converts times between UTC and the device's zone, and packs a time with its
 * kind into one number for storage. Conversions go through two offset lookups, one for a UTC
 * instant and one for a wall-clock reading, and ToBinary and FromBinary use them in opposite
 * directions. A local time saved in one zone therefore reads back as the same instant in another.
 * The replaceable clock source is shared by the whole program.
 */
#include "data/date_value.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace {

// An empty function means the system clock, so passing one to SetUtcNowSource ends a replacement.
std::function<std::int64_t()>& NowSource() {
  static std::function<std::int64_t()> source;
  return source;
}

// Rounds down where plain division rounds toward zero: -5 ticks over 10,000,000 gives -1, so a
// time just before 1970 falls in the second before it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t ClampTicks(std::int64_t ticks) {
  return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

}  // namespace

std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
  std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

std::int64_t LocalOffsetAtLocal(std::int64_t localTicks) {
  // Read the wall clock as if it were UTC, then let the zone rules say which
  // instant shows that reading (a skipped hour takes the offset before the jump).
  std::time_t asUtc =
      static_cast<std::time_t>(FloorDiv(localTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
  std::tm wall{};
  if (!gmtime_r(&asUtc, &wall)) return 0;
  wall.tm_isdst = -1;
  std::time_t instant = std::mktime(&wall);
  // mktime returns -1 for failure, but also for the second before 1970. Both take the offset found
  // by reading the wall clock as UTC.
  if (instant == static_cast<std::time_t>(-1)) return LocalOffsetAtUtc(localTicks);
  // Nine hours ahead of UTC, a 09:00 reading on 1970-01-01 gives asUtc 32400 and instant 0, so the
  // offset is +32400 s.
  return (static_cast<std::int64_t>(asUtc) - static_cast<std::int64_t>(instant)) * DateTime::kTicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
  return {kUnixEpochTicks + seconds * kTicksPerSecond, kind};
}

std::int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond); }

DateTime DateTime::UtcNow() {
  if (auto& source = NowSource()) return {source(), DateTimeKind::Utc};
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
  return {kUnixEpochTicks + hundredNs.count(), DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetUtcNowSource(std::function<std::int64_t()> utcTicks) { NowSource() = std::move(utcTicks); }

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // An unspecified time is taken as local, as the device would.
  return {ClampTicks(ticks - LocalOffsetAtLocal(ticks)), DateTimeKind::Utc};
}

// An unspecified time is taken as UTC here, the reverse of ToUniversalTime, so set the kind before
// converting.
DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return {ClampTicks(ticks + LocalOffsetAtUtc(ticks)), DateTimeKind::Local};
}

DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond)));
}

std::int64_t DateTime::ToBinary() const {
  switch (kind) {
    case DateTimeKind::Unspecified: return ticks & kTicksMask;
    case DateTimeKind::Utc: return (ticks & kTicksMask) | kUtcFlag;
    case DateTimeKind::Local: {
      std::int64_t stored = ticks - LocalOffsetAtLocal(ticks);
      if (stored < 0) stored += kUtcFlag;  // wraps below year 1 into the top of the tick range
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored & kTicksMask) | kLocalFlag);
    }
  }
  return ticks;
}

DateTime DateTime::FromBinary(std::int64_t data) {
  const auto bits = static_cast<std::uint64_t>(data);
  if (bits & kLocalFlag) {
    std::int64_t utc = data & kTicksMask;
    // A value wrapped by ToBinary comes back below zero.
    if (utc > kUtcFlag - kTicksPerDay) utc -= kUtcFlag;
    return {ClampTicks(utc + LocalOffsetAtUtc(utc)), DateTimeKind::Local};
  }
  if (bits & static_cast<std::uint64_t>(kUtcFlag)) return {data & kTicksMask, DateTimeKind::Utc};
  return {data & kTicksMask, DateTimeKind::Unspecified};
}

std::string DateTime::Encode() const { return std::to_string(ToBinary()); }

std::optional<DateTime> DateTime::Decode(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number. A minus sign is valid: local times have bit 63 set and are
  // written as negative numbers.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return FromBinary(value);
}
