#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Stored times are one signed 64-bit number written as decimal text: the low
// 62 bits a tick count (100 ns since 0001-01-01 00:00:00), the top two bits the
// kind (none: unspecified, bit 62: UTC, bit 63: local). A local time is stored
// as its UTC ticks and turned back into local time with the device's current
// time-zone rules when read.

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // Ticks of 9999-12-31 23:59:59.9999999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  static constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
  static constexpr std::int64_t kUtcFlag = 0x4000'0000'0000'0000;
  static constexpr std::uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;

  std::int64_t ticks = 0;  // wall-clock ticks in this value's kind
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
  std::int64_t ToUnixSeconds() const;  // of the wall-clock reading, whole seconds

  // The device clock. Tests may replace the source (UTC ticks).
  static DateTime UtcNow();
  static DateTime Now();
  static void SetUtcNowSource(std::function<std::int64_t()> utcTicks);

  DateTime ToUniversalTime() const;  // local -> UTC with the device's rules
  DateTime ToLocalTime() const;      // UTC -> local with the device's rules

  DateTime AddTicks(std::int64_t delta) const { return {ticks + delta, kind}; }
  DateTime AddSeconds(double seconds) const;

  std::int64_t ToBinary() const;
  static DateTime FromBinary(std::int64_t data);

  // ToBinary() as decimal text, and back. Nothing for text that is not a number.
  std::string Encode() const;
  static std::optional<DateTime> Decode(std::string_view text);

  bool operator==(const DateTime&) const = default;
};

// The device's UTC offset, in ticks, at a UTC instant and at a local wall-clock reading.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks);
