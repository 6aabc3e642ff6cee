#pragma once
#include <cstdint>
#include <string>

// Number rules shared by every subsystem: rounding, counters and the texts of
// numbers and durations.
namespace engine {

// The nearest integer with halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), computed in single precision; held to the int range, and 0 for
// a value that is not a number.
int RoundToInt(float value);

// 32-bit counters that stop at the ends of their range instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b);
inline void SaturatingIncrement(std::int32_t& counter) { counter = SaturatingAdd(counter, 1); }

// A duration as "mm:ss": minutes of the hour and seconds, two digits each.
// The fraction of a second is cut, whole hours are not shown (3,675 s reads
// "01:15"); a negative duration reads "00:00".
std::string MinutesSecondsText(double seconds);
// A duration as "hh:mm:ss": hours of the day, minutes and seconds, two digits
// each; whole days drop out, the fraction is cut, a negative duration reads
// "00:00:00".
std::string HoursMinutesSecondsText(double seconds);

// The shortest text that reads back as the same single-precision value, with a
// decimal point whatever the locale: 0.1f * 3 reads "0.3", 1.25f "1.25", 0 "0".
std::string FloatText(float value);

}  // namespace engine
