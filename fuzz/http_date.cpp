// The Date header of a web server, which anchors the game clock.
#include <array>
#include <chrono>
#include <cstring>

#include "fuzz_support.h"
#include "platform/http_date.h"

namespace {

// The preferred form of an instant, as servers send it.
std::string Format(std::chrono::sys_seconds t) {
  using namespace std::chrono;
  static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto day = floor<std::chrono::days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", days[weekday{day}.c_encoding()],
                static_cast<unsigned>(ymd.day()), months[static_cast<unsigned>(ymd.month()) - 1],
                static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return text;
}

}  // namespace

// Byte 0 bit 0: the next four bytes are a reference year; the rest is the header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::optional<int> reference;
  size_t at = 1;
  if ((data[0] & 1) && size >= 5) {
    int32_t year = 0;
    std::memcpy(&year, data + 1, sizeof year);
    reference = year;
    at = 5;
  }
  auto parsed = platform::ParseHttpDate(fuzz::Bytes(data + at, size - at), reference);
  if (!parsed) return 0;
  using namespace std::chrono;
  const int year = static_cast<int>(year_month_day{floor<days>(*parsed)}.year());
  if (year < 1 || year > 9999) fuzz::Finding("a date outside the years a save can hold");
  // A leap second reads as the next second; every other instant reads back as itself.
  if (platform::ParseHttpDate(Format(*parsed)) != parsed) fuzz::Finding("a parsed date does not read back");
  return 0;
}
