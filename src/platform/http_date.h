#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

// Parses an HTTP date header value into UTC. Accepts the preferred form
// ("Sun, 06 Nov 1994 08:49:37 GMT") and the two obsolete forms servers may
// still send: RFC 850 ("Sunday, 06-Nov-94 08:49:37 GMT") and asctime
// ("Sun Nov  6 08:49:37 1994", no zone). A time given without its zone is
// taken as UTC. Names are English whatever the process locale is; a weekday
// that does not match the date, an impossible date, a year outside 1..9999 or
// trailing junk gives nullopt.
//
// A two-digit year (RFC 850) that would lie more than 50 years after
// `referenceYear` belongs to the century before; without a reference year the
// current UTC year is used. A reference year outside 1..9999 reads nothing.
std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text,
                                                      std::optional<int> referenceYear = std::nullopt);

}  // namespace platform
