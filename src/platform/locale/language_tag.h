#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::l10n {

// A language tag split into its parts: "zh-Hant-TW" -> {zh, Hant, TW}.
// Language lower case, script title case, region upper case.
struct LanguageTag {
  std::string language;
  std::string script;
  std::string region;
};

// Accepts BCP 47 tags and POSIX locale names ("pt_BR.UTF-8", "sr_RS@latin").
LanguageTag ParseLanguageTag(std::string_view text);

// The device's first preferred language as a tag ("de-DE"): SDL's preferred
// locales, else LC_ALL / LC_MESSAGES / LANG; empty when nothing is known.
std::string DeviceLanguageTag();
// Tests pretend to be a device set to another language; nullopt undoes it.
void SetDeviceLanguageOverride(std::optional<std::string> tag);

// Which of `localeCodes` serves a device speaking `tag`, or nullopt. The
// language must match; a code that names a script matches only that script.
// Chinese tags rarely carry a script, so a region that fixes it (CN, SG, MY:
// Hans; TW, HK, MO: Hant) stands in for one.
std::optional<size_t> MatchLocale(const LanguageTag& tag, const std::vector<std::string>& localeCodes);

}  // namespace platform::l10n
