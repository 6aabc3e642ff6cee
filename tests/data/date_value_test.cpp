/*
 * Checks how DateTime packs ticks and a kind into one 64-bit number and its decimal text, and
 * unpacks them again. UTC and unspecified values keep their ticks, while local ones are converted
 * to UTC on writing and back on reading, so those tests put a ScopedZone in place first. The zone
 * is state of the whole process, which is why each switch is tied to a scope.
 */
#include "data/date_value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Switches the device's time zone for one scope (POSIX rules, no zone files needed).
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    // Copied before setenv, which may overwrite the text that getenv points to.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedZone() {
    // A variable that was unset is removed again, not left empty; tzset then makes the C library
    // take up the restored zone.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

constexpr std::int64_t kSecond = DateTime::kTicksPerSecond;
// 2024-01-01 00:00:00 and 2024-07-01 12:00:00 as tick counts.
constexpr std::int64_t kNewYear2024 = 638'396'640'000'000'000;
// 182 days = 31 + 29 + 31 + 30 + 31 + 30, January to June of a leap year.
constexpr std::int64_t kJuly2024Noon = kNewYear2024 + (182LL * 86'400 + 12 * 3'600) * kSecond;

TEST(DateValue, UtcAndUnspecifiedKeepTheirTicksAndKindBits) {
  const DateTime utc{kNewYear2024, DateTimeKind::Utc};
  EXPECT_EQ(utc.Encode(), "5250082658427387904");  // ticks + 2^62
  EXPECT_EQ(DateTime::Decode("5250082658427387904"), utc);
  const DateTime plain{kNewYear2024 + 1, DateTimeKind::Unspecified};
  EXPECT_EQ(plain.Encode(), std::to_string(kNewYear2024 + 1));
  EXPECT_EQ(DateTime::Decode(plain.Encode()), plain);
  EXPECT_FALSE(DateTime::Decode(""));
  EXPECT_FALSE(DateTime::Decode("12x"));
}

struct ZoneCase {
  const char* tz;
  std::int64_t local;   // a wall-clock reading in that zone
  std::int64_t offset;  // the zone's UTC offset at that reading
};

TEST(DateValue, LocalTimeIsStoredAsUtcAndReadBackInTwoZones) {
  // POSIX offsets count westwards, so KST-9 is UTC+9 and its 09:00 reading is stored as midnight
  // UTC. The New York rule needs both seasons: noon in July is 16:00 UTC, at -4 hours instead of
  // January's -5.
  for (const ZoneCase& c : {ZoneCase{"KST-9", kNewYear2024 + 9 * 3'600 * kSecond, 9 * 3'600 * kSecond},
                            ZoneCase{"EST5EDT,M3.2.0,M11.1.0", kNewYear2024, -5 * 3'600 * kSecond},
                            ZoneCase{"EST5EDT,M3.2.0,M11.1.0", kJuly2024Noon, -4 * 3'600 * kSecond}}) {
    ScopedZone zone(c.tz);
    const DateTime local{c.local + 1234, DateTimeKind::Local};
    const std::int64_t stored = local.ToBinary();
    EXPECT_LT(stored, 0) << c.tz;  // bit 63: a local time
    EXPECT_EQ(stored & DateTime::kTicksMask, c.local + 1234 - c.offset) << c.tz;
    EXPECT_EQ(DateTime::Decode(local.Encode()), local) << c.tz;
    EXPECT_EQ(local.ToUniversalTime(), (DateTime{c.local + 1234 - c.offset, DateTimeKind::Utc})) << c.tz;
  }
}

TEST(DateValue, AStoredLocalTimeIsReadWithTheCurrentZoneRules) {
  std::string text;
  {
    ScopedZone seoul("KST-9");
    text = DateTime{kNewYear2024 + 9 * 3'600 * kSecond, DateTimeKind::Local}.Encode();  // midnight UTC
  }
  ScopedZone newYork("EST5EDT,M3.2.0,M11.1.0");
  // The text holds the UTC instant and the local kind but not the zone it was written in, so
  // Seoul's 09:00 comes back as New York's reading of the same instant.
  auto read = DateTime::Decode(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, DateTimeKind::Local);
  EXPECT_EQ(read->ticks, kNewYear2024 - 5 * 3'600 * kSecond);  // 19:00 the evening before
}

TEST(DateValue, LocalTimeNearYearOneWrapsAndComesBack) {
  ScopedZone zone("KST-9");
  const DateTime early{3'600 * kSecond, DateTimeKind::Local};  // 01:00 on 0001-01-01, before UTC midnight
  const std::int64_t stored = early.ToBinary();
  // 01:00 minus 9 hours lies 8 hours below tick 0, which wraps to 2^62 minus 8 hours in the tick
  // bits; FromBinary has to undo that wrap.
  EXPECT_EQ(stored & DateTime::kTicksMask, DateTime::kUtcFlag - 8 * 3'600 * kSecond);
  EXPECT_EQ(DateTime::FromBinary(stored), early);
}

}  // namespace
