/*
 * Pins down the edge cases of the engine's number helpers with tables of inputs and expected
 * results: rounding, integer arithmetic that clamps, clock texts and float texts. The helpers take
 * plain values and the tests share no state, so a new case is just another row.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Numbers, RoundToIntTakesHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    int want;
  };
  // Exact halves go to the even neighbour, so 0.5 gives 0 while 1.5 gives 2. Values beyond int
  // clamp to its ends, NaN gives 0, and 2147483648 is the first float above the int range.
  const Case cases[] = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {2.4999f, 2},
      {2.5001f, 3},
      {-2.6f, -3},
      {7.0f, 7},
      {0.0f, 0},
      {4 * 3.5f, 14},  // monster experience L x 3.5 at level 4
      {2.0f * 3.5f, 7},
      {3.0f * 3.5f, 10},  // 10.5 goes down to the even 10
      {1e10f, kMax},
      {-1e10f, kMin},
      {2147483648.0f, kMax},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), kMax},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::RoundToInt(c.value), c.want) << c.value;
}

TEST(Numbers, SaturatingCountersStopAtTheEndsOfTheRange) {
  struct Case {
    std::int32_t a, b, sum, difference;
  };
  // Clamping must happen only on real overflow: -1 - kMin is exactly kMax and fits, while 0 - kMin
  // is one more and has to be clamped.
  const Case cases[] = {
      {2, 3, 5, -1},
      {kMax, 1, kMax, kMax - 1},
      {kMax - 5, 10, kMax, kMax - 15},
      {kMin, -1, kMin, kMin + 1},
      {kMin, 1, kMin + 1, kMin},
      {0, kMin, kMin, kMax},  // 0 - kMin would be one past the top
      {-1, kMin, kMin, kMax},
      {kMax, kMin, -1, kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(engine::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  std::int32_t counter = kMax - 1;
  engine::SaturatingIncrement(counter);
  // The first call reaches kMax; this one must leave it there instead of wrapping to kMin.
  engine::SaturatingIncrement(counter);
  EXPECT_EQ(counter, kMax);
}

TEST(Numbers, DurationTextsDropWholeHoursOrDaysAndCutTheFraction) {
  struct Case {
    double seconds;
    const char* minutesSeconds;
    const char* hoursMinutesSeconds;
  };
  // The short text is the time modulo an hour, the long one modulo a day: 86400 + 3675 loses its
  // day and reads 01:01:15. Fractions are cut, not rounded, so 59.999 stays at 59. Negative and
  // NaN inputs read as zero.
  const Case cases[] = {
      {0, "00:00", "00:00:00"},
      {75.4, "01:15", "00:01:15"},
      {75.99, "01:15", "00:01:15"},
      {59.999, "00:59", "00:00:59"},
      {3599, "59:59", "00:59:59"},
      {3600, "00:00", "01:00:00"},
      {3675, "01:15", "01:01:15"},
      {86399, "59:59", "23:59:59"},
      {86400 + 3675, "01:15", "01:01:15"},
      {-5, "00:00", "00:00:00"},
      {1e20, "46:40", "09:46:40"},  // far beyond any int: still exact
      {std::nan(""), "00:00", "00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::MinutesSecondsText(c.seconds), c.minutesSeconds) << c.seconds;
    EXPECT_EQ(engine::HoursMinutesSecondsText(c.seconds), c.hoursMinutesSeconds) << c.seconds;
  }
}

TEST(Numbers, FloatTextIsTheShortestSinglePrecisionText) {
  struct Case {
    float value;
    const char* want;
  };
  // The text has just enough digits to identify the float: a third needs eight, while 0.1f * 3
  // rounds to the float nearest 0.3 and prints as that. Large whole values appear without an
  // exponent.
  const Case cases[] = {
      {0.1f * 3, "0.3"},         {0.1f, "0.1"},   {1.25f, "1.25"},  {0.0f, "0"},
      {-0.5f, "-0.5"},           {100.0f, "100"}, {2.5f * 4, "10"}, {1.0f / 3, "0.33333334"},
      {16777216.0f, "16777216"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FloatText(c.value), c.want) << c.value;
}

}  // namespace
