/*
 * Changes the locale of the world's Localization system and passes text lookups on to it, keeping
 * no strings of its own. A change runs as a coroutine that waits for the tables first; active
 * stays true until the routine ends, and requests made meanwhile are dropped. The device's
 * language is worked out separately and is not applied here.
 */
#include "data/localization_manager.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "platform/locale/language_tag.h"
#include "platform/locale/localization.h"

using platform::l10n::Localization;

engine::Ref<LocalizationManager> LocalizationManager::instance;

namespace {
// With the five languages of the table, 0 to 4 pass while -1 and 5 fail, so no such index reaches
// SelectLocale.
bool IsLanguage(int v) { return v >= 0 && v < static_cast<int>(kLanguageTypes.size()); }
}  // namespace

LocalizationManager* LocalizationManager::Instance() {
  return engine::FindOrCreateInstance(instance, "LocalizationManager");
}

void LocalizationManager::ChangeLanguage(int language) {
  if (active) return;
  StartCoroutine(ChangeLanguageRoutine(language));
}

engine::Routine LocalizationManager::ChangeLanguageRoutine(int language) {
  active = true;
  Localization& loc = gameObject()->world()->GetSystem<Localization>();
  co_await loc.WaitForInitialization();
  // An unknown value would select nothing; keep the current language instead
  // of leaving the change stuck.
  if (!IsLanguage(language) || !loc.SelectLocale(language))
    engine::Log::Warning("Language {} has no locale; keeping the current one", language);
  active = false;
}

// The codes are gathered in table order, so a matched position is already the LanguageType value:
// a match on "ja" gives 2. No match gives 1, English.
int LocalizationManager::GetLanguage() {
  std::vector<std::string> codes;
  for (auto& info : kLanguageTypes) codes.emplace_back(info.localeCode);
  auto match = platform::l10n::MatchLocale(platform::l10n::ParseLanguageTag(platform::l10n::DeviceLanguageTag()), codes);
  return static_cast<int>(match.value_or(static_cast<size_t>(LanguageType::English)));
}

std::string LocalizationManager::GetLocalizedString(const std::string& tableName, const std::string& keyName) {
  return gameObject()->world()->GetSystem<Localization>().GetString(tableName, keyName);
}

std::string LocalizationManager::GetLocalizedString(const std::string& tableName, const std::string& keyName,
                                                    const platform::l10n::NamedArgs& args) {
  return gameObject()->world()->GetSystem<Localization>().GetString(tableName, keyName, args);
}
