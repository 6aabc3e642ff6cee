/*
 * Finds out which language the device speaks and which of the offered locales fits it.
 * DeviceLanguageTag yields raw text, ParseLanguageTag splits it into language, script and region,
 * and MatchLocale compares that with codes put through the same parser, so both sides have the
 * same letter case. Only the override is shared state, and its mutex guards both reading and
 * writing it.
 */
#include "platform/locale/language_tag.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace platform::l10n {
namespace {

std::mutex g_overrideMutex;
std::optional<std::string> g_override;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool AllAlpha(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

std::string ScriptFor(const LanguageTag& tag) {
  if (!tag.script.empty() || tag.language != "zh") return tag.script;
  const std::string& r = tag.region;
  if (r == "CN" || r == "SG" || r == "MY") return "Hans";
  if (r == "TW" || r == "HK" || r == "MO") return "Hant";
  return "";
}

}  // namespace

LanguageTag ParseLanguageTag(std::string_view text) {
  // Drop a POSIX encoding or modifier: "zh_TW.UTF-8", "sr_RS@latin".
  if (auto cut = text.find_first_of(".@"); cut != std::string_view::npos) text = text.substr(0, cut);
  LanguageTag tag;
  size_t index = 0;
  while (!text.empty()) {
    size_t sep = text.find_first_of("-_");
    std::string_view part = text.substr(0, sep);
    text = sep == std::string_view::npos ? std::string_view{} : text.substr(sep + 1);
    if (index++ == 0) {
      // A first part that is not letters only, an empty one included, gives an empty tag, which
      // MatchLocale answers with nullopt.
      if (!AllAlpha(part)) return {};
      tag.language = Lower(part);
      continue;
    }
    // A script counts only before the region: "zh-Hant-TW" fills both, while the 1996 in
    // "de-DE-1996" fits neither form and is dropped.
    if (part.size() == 4 && AllAlpha(part) && tag.script.empty() && tag.region.empty()) {
      tag.script = Lower(part);
      tag.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag.script[0])));
    } else if (((part.size() == 2 && AllAlpha(part)) || (part.size() == 3 && AllDigits(part))) &&
               tag.region.empty()) {
      for (char c : part) tag.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Variants and extensions do not change which table a player reads.
  }
  return tag;
}

void SetDeviceLanguageOverride(std::optional<std::string> tag) {
  std::lock_guard lock(g_overrideMutex);
  g_override = std::move(tag);
}

std::string DeviceLanguageTag() {
  {
    std::lock_guard lock(g_overrideMutex);
    if (g_override) return *g_override;
  }
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string tag;
    if (locales[0].language) {
      tag = locales[0].language;
      if (locales[0].country) tag += std::string("-") + locales[0].country;
    }
    // tag holds copies by now; the strings belong to this list and are gone once it is freed.
    SDL_free(locales);
    if (!tag.empty()) return tag;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
}

std::optional<size_t> MatchLocale(const LanguageTag& tag, const std::vector<std::string>& localeCodes) {
  if (tag.language.empty()) return std::nullopt;
  std::string script = ScriptFor(tag);
  for (size_t i = 0; i < localeCodes.size(); ++i) {
    LanguageTag code = ParseLanguageTag(localeCodes[i]);
    if (code.language != tag.language) continue;
    // The first fitting code wins, so list order matters; regions are not compared. "zh-HK" gets
    // Hant from ScriptFor, passes over "zh-Hans" and takes "zh-Hant". A code without a script fits
    // any script.
    if (!code.script.empty() && code.script != script) continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace platform::l10n
