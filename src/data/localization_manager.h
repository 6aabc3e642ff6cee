#pragma once
#include <functional>
#include <optional>
#include <string>

#include "data/language_type.h"
#include "engine/game_object.h"
#include "platform/locale/string_table.h"

// Selects the language of the string tables and gives synchronous lookups to
// code that builds texts itself. Lives with its scene; made on first use.
class LocalizationManager : public engine::Component {
 public:
  static engine::Ref<LocalizationManager> instance;
  bool active = false;  // a language change is in progress

  // The cached instance, else the first in the loaded scenes, else a new
  // object "LocalizationManager" with the component.
  static LocalizationManager* Instance();

  // Switches to `language` (a LanguageType value) once the tables are loaded;
  // ignored while an earlier change is still in progress.
  void ChangeLanguage(int language);
  // The LanguageType of the device's language.
  static int GetLanguage();
  std::string GetLocalizedString(const std::string& tableName, const std::string& keyName);
  std::string GetLocalizedString(const std::string& tableName, const std::string& keyName,
                                 const platform::l10n::NamedArgs& args);

 private:
  engine::Routine ChangeLanguageRoutine(int language);
};
