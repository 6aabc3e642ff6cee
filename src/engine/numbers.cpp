/*
 * Converts and combines numbers with defined results at the extremes. Rounding and the counters
 * clamp to the integer range, and the duration texts first reduce their input to whole seconds
 * within an hour or a day. The functions keep no state and can be called in any order.
 */
#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace engine {

int RoundToInt(float value) {
  // Tested first because NaN fails both range comparisons below and would reach the integer cast,
  // which is undefined for it.
  if (std::isnan(value)) return 0;
  // The float nearest to INT_MAX is 2^31, one past it.
  constexpr float kTop = 2147483648.0f;
  if (value >= kTop) return std::numeric_limits<int>::max();
  if (value <= -kTop) return std::numeric_limits<int>::min();
  const double v = value;  // exact
  const double below = std::floor(v);
  const double fraction = v - below;
  double rounded = fraction < 0.5 ? below : below + 1;
  // An exact half goes to the even neighbour. For 2.5, below is 2, which is even, so the result is
  // 2; for -2.5, below is -3, which is odd, so the -2 from the line above stands.
  if (fraction == 0.5 && std::fmod(below, 2.0) == 0) rounded = below;
  return static_cast<int>(rounded);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // The sum of two 32-bit values always fits in 64 bits, so the range can be checked after adding.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  if (difference > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (difference < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(difference);
}

namespace {

// Whole seconds of `seconds` within one period (an hour or a day).
int SecondsWithin(double seconds, double period) {
  // Written as a negation so that NaN gives 0 too, along with zero, negative and infinite input.
  if (!(seconds > 0) || std::isinf(seconds)) return 0;
  return static_cast<int>(std::fmod(std::floor(seconds), period));
}

}  // namespace

std::string MinutesSecondsText(double seconds) {
  const int s = SecondsWithin(seconds, 3600);
  return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

std::string HoursMinutesSecondsText(double seconds) {
  // 90,061 seconds leave 3,661 after the full day is dropped, which reads "01:01:01".
  const int s = SecondsWithin(seconds, 86400);
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string FloatText(float value) {
  char digits[32];
  // to_chars writes no terminating zero, so the text is built from the returned end pointer.
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

}  // namespace engine
