/*
 * Pins down which date texts the parser takes and the UTC second each one means. The tests are
 * tables of texts passed with a reference year, which is needed only to place two-digit years in a
 * century. A text that is not accepted gives an empty optional, so refusal and result are checked
 * through the same return value.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/http_date.h"

using namespace std::chrono;
using platform::ParseHttpDate;

namespace {

// One moment that the table below spells in several ways, so the different forms can be compared
// with a single value.
constexpr sys_seconds kNov6 = sys_days{1994y / November / 6} + 8h + 49min + 37s;

struct Good {
  const char* text;
  sys_seconds want;
};

TEST(HttpDate, ReadsTheThreeFormsAsUtc) {
  const Good cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kNov6},
      {"Sunday, 06-Nov-94 08:49:37 GMT", kNov6},
      {"Sun Nov  6 08:49:37 1994", kNov6},   // asctime has no zone: UTC
      {"Sun Nov 06 08:49:37 1994", kNov6},
      {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", kNov6},
      {"sun, 06 nov 1994 08:49:37 gmt", kNov6},
      {"Thu, 29 Feb 2024 23:59:59 GMT", sys_days{2024y / February / 29} + 23h + 59min + 59s},
      {"Fri, 01 Jan 2100 00:00:00 GMT", sys_days{2100y / January / 1}},
      {"Sun, 06 Nov 1994 08:49:37", kNov6},         // no zone: UTC
      {"Sunday, 06-Nov-94 08:49:37", kNov6},
      {"Fri, 31 Dec 9999 23:59:59 GMT", sys_days{9999y / December / 31} + 23h + 59min + 59s},
  };
  for (auto& c : cases) {
    // With 2025 as the reference, "94" cannot mean 2094, which is 69 years ahead, so it is read as
    // 1994.
    auto got = ParseHttpDate(c.text, 2025);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(HttpDate, TwoDigitYearsStayWithinFiftyYearsAhead) {
  // The limit itself is included: 2075 is exactly 50 years after 2025 and stands, while 2076 would
  // be 51 years ahead and becomes 1976.
  EXPECT_EQ(ParseHttpDate("Tuesday, 01-Jan-75 00:00:00 GMT", 2025), sys_seconds{sys_days{2075y / January / 1}});
  EXPECT_EQ(ParseHttpDate("Thursday, 01-Jan-76 00:00:00 GMT", 2025), sys_seconds{sys_days{1976y / January / 1}});
}

TEST(HttpDate, RejectsWhatIsNotADate) {
  // Many of these differ from an accepted text in one detail, such as the missing space before
  // GMT, so a parser that is slightly too lenient would let them through.
  const char* bad[] = {
      "",
      "yesterday",
      "Sun, 06 Nov 1994 08:49:37GMT",
      "Mon, 01 Jan 0001 00:00:00 GMT junk",
      "Sat, 01 Jan 0000 00:00:00 GMT",      // before year 1
      "Sun, 06 Nov 1994 08:49:37 PST",
      "Mon, 06 Nov 1994 08:49:37 GMT",    // weekday does not match
      "Sun, 31 Nov 1994 08:49:37 GMT",    // no such day
      "Tue, 29 Feb 2022 08:49:37 GMT",
      "Sun, 06 Foo 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 24:00:00 GMT",
      "Sun, 06 Nov 1994 08:61:00 GMT",
      "Sun, 06 Nov 1994 08:49:37 GMT junk",
      "Sun, 06 Nov 94 08:49:37 GMT",      // fixdate needs four digits
      "Sunday, 06 Nov 1994 08:49:37 GMT", // long day name only in RFC 850
      "1994-11-06T08:49:37Z",
      "Sun, 06 Nov 19944 08:49:37 GMT",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseHttpDate(text, 2025).has_value()) << text;
}

TEST(HttpDate, ReferenceYearsOutsideTheCalendarReadNothing) {
  // Adding fifty to INT_MAX or INT_MAX - 40 would overflow an int, so the reference has to be
  // checked before it is used in a sum. The values 0, -5 and 10000 lie outside the years 1 to
  // 9999.
  for (int ref : {INT_MAX, INT_MAX - 40, INT_MIN, 0, -5, 10000}) {
    EXPECT_FALSE(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT", ref).has_value()) << ref;
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT", ref), kNov6) << ref;  // four digits need none
  }
  // A two-digit year may not step out of 1..9999 either.
  EXPECT_FALSE(ParseHttpDate("Thursday, 01-Jan-70 00:00:00 GMT", 1).has_value());  // year -30
  // "01" is the reference year itself and the lowest year allowed, so it must still be read.
  EXPECT_EQ(ParseHttpDate("Monday, 01-Jan-01 00:00:00 GMT", 1), sys_seconds{sys_days{1y / January / 1}});
}

}  // namespace
