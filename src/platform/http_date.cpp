/*
 * Turns the text of a date header into a UTC time point, or into nothing when a part is off.
 * ParseHttpDate trims the value, then walks one Cursor over it from left to right; the weekday
 * name and the character after it decide which of three layouts is read. The reading helpers share
 * that cursor's position, so the order of their calls is the grammar itself. Range, calendar and
 * weekday checks come last, once the chosen layout has filled the common variables.
 */
#include "platform/http_date.h"

#include <array>
#include <cctype>
#include <string>

namespace platform {
namespace {

// The years a stored date can hold.
constexpr int kMinYear = 1, kMaxYear = 9999;

constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Folds both sides, so "gmt" and "SUN" are accepted. The casts are needed because std::tolower is
// undefined for negative char values.
bool EqualsAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A forward-only reader over the header value; every step either consumes
// what it expects or fails without side effects worth undoing.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}

  bool AtEnd() const { return pos_ >= s_.size(); }
  // The '\0' at the end is neither a digit, a letter nor a space, so the reading loops below stop
  // there without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

  bool Char(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool Spaces() {  // one or more
    size_t start = pos_;
    while (Peek() == ' ') ++pos_;
    return pos_ > start;
  }
  std::string_view Letters() {
    size_t start = pos_;
    while (std::isalpha(static_cast<unsigned char>(Peek()))) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  // Between minDigits and maxDigits decimal digits.
  bool Number(int minDigits, int maxDigits, int& out, int* digits = nullptr) {
    size_t start = pos_;
    int value = 0;
    while (pos_ - start < static_cast<size_t>(maxDigits) && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    int n = static_cast<int>(pos_ - start);
    // A digit left over after maxDigits fails the read instead of splitting the number: Number(2,
    // 2) on "123" takes 12, sees the 3 and puts the position back to the start.
    if (n < minDigits || std::isdigit(static_cast<unsigned char>(Peek()))) {
      pos_ = start;
      return false;
    }
    out = value;
    if (digits) *digits = n;
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

int IndexOf(std::string_view name, const auto& names) {
  for (size_t i = 0; i < names.size(); ++i)
    if (EqualsAscii(name, names[i])) return static_cast<int>(i);
  return -1;
}

bool ReadTime(Cursor& c, int& h, int& m, int& s) {
  // Stops at the first mismatch and leaves the cursor part way, which is fine as the caller then
  // gives up. Ranges are checked later: 99:99:99 passes here.
  return c.Number(2, 2, h) && c.Char(':') && c.Number(2, 2, m) && c.Char(':') && c.Number(2, 2, s);
}

bool ReadZone(Cursor& c) {
  auto zone = c.Letters();
  return EqualsAscii(zone, "GMT") || EqualsAscii(zone, "UTC");
}

int CurrentUtcYear() {
  using namespace std::chrono;
  auto today = floor<days>(system_clock::now());
  return static_cast<int>(year_month_day{today}.year());
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text, std::optional<int> referenceYear) {
  using namespace std::chrono;
  Cursor c(Trim(text));

  auto dayName = c.Letters();
  int weekdayIndex = IndexOf(dayName, kShortDays);
  bool longDay = false;
  if (weekdayIndex < 0) {
    weekdayIndex = IndexOf(dayName, kLongDays);
    longDay = weekdayIndex >= 0;
  }
  if (weekdayIndex < 0) return std::nullopt;

  int day = 0, month = 0, yearValue = 0, h = 0, m = 0, s = 0;
  if (c.Char(',')) {
    if (!c.Spaces() || !c.Number(1, 2, day)) return std::nullopt;
    if (c.Char('-')) {
      // RFC 850: 06-Nov-94
      month = IndexOf(c.Letters(), kMonths) + 1;
      int yearDigits = 0;
      if (month == 0 || !c.Char('-') || !c.Number(2, 4, yearValue, &yearDigits)) return std::nullopt;
      if (yearDigits == 2) {
        int ref = referenceYear.value_or(CurrentUtcYear());
        if (ref < kMinYear || ref > kMaxYear) return std::nullopt;
        // With a reference of 2024, 94 first becomes 2094; that is beyond 2074, so it falls back
        // to 1994, while 74 stays 2074. A very early reference can give 0 or less, which the year
        // check below rejects.
        int candidate = (ref / 100) * 100 + yearValue;
        if (candidate > ref + 50) candidate -= 100;
        yearValue = candidate;
      } else if (yearDigits != 4) {
        return std::nullopt;
      }
    } else {
      // IMF-fixdate: 06 Nov 1994
      if (longDay || !c.Spaces()) return std::nullopt;
      // An unknown name gives -1 + 1 = 0, which no month has; "Nov" gives 10 + 1 = 11.
      month = IndexOf(c.Letters(), kMonths) + 1;
      if (month == 0 || !c.Spaces() || !c.Number(4, 4, yearValue)) return std::nullopt;
    }
    if (!c.Spaces() || !ReadTime(c, h, m, s)) return std::nullopt;
    // A time without its zone is read as UTC: GMT is the only zone servers may send.
    if (!c.AtEnd() && (!c.Spaces() || !ReadZone(c))) return std::nullopt;
  } else {
    // asctime: Nov  6 08:49:37 1994
    if (longDay || !c.Spaces()) return std::nullopt;
    month = IndexOf(c.Letters(), kMonths) + 1;
    if (month == 0 || !c.Spaces() || !c.Number(1, 2, day) || !c.Spaces() || !ReadTime(c, h, m, s) ||
        !c.Spaces() || !c.Number(4, 4, yearValue))
      return std::nullopt;
  }
  if (!c.AtEnd()) return std::nullopt;
  if (yearValue < kMinYear || yearValue > kMaxYear) return std::nullopt;

  year_month_day ymd{year{yearValue}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  // ok() rejects day 0 and days the month lacks. It has to come before the sys_days conversion,
  // which would turn 30 February into a day in March.
  if (!ymd.ok() || h > 23 || m > 59 || s > 60) return std::nullopt;  // 60: a leap second
  sys_days date{ymd};
  if (static_cast<int>(weekday{date}.c_encoding()) != weekdayIndex) return std::nullopt;
  // A second of 60 rolls over: 23:59:60 becomes 00:00:00 of the next day. The weekday was compared
  // with the written date, before this can move it.
  return sys_seconds{date} + hours{h} + minutes{m} + seconds{s};
}

}  // namespace platform
