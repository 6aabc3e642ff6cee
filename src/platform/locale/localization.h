#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/world.h"
#include "engine/signal.h"
#include "platform/locale/string_table.h"

namespace platform::l10n {

struct Locale {
  std::string code;  // "ko", "en", "ja", "zh-Hans", ...
  std::string name;  // the language's own name for itself
};

// A text the content lacks in one locale (what the content check reports).
struct MissingText {
  std::string table;
  std::string key;
  std::string locale;
};

// The string tables and the selected locale of one world (so of one run).
// The folder holds locales.json ({"Locales": [{"Code": ..., "Name": ...}]},
// in the order the game indexes them) and tables/<TableName>.json.
//
// Loading runs on a worker thread; the tables are installed on the main
// thread, at the latest at the start of the frame after they are read. A
// lookup before that waits for the load, so lookups are always synchronous.
class Localization : public engine::EngineSystem {
 public:
  Localization() = default;
  ~Localization() override;

  // The current world's system (created on first use).
  static Localization& Current();
  static std::string DefaultFolder();

  // Starts loading from `folder`; later calls do nothing. Every other entry
  // point starts the default folder if nothing was started.
  void Initialize(const std::string& folder = DefaultFolder());
  // True once the tables are installed (installs them if they are ready).
  bool IsInitialized();
  // For routines: resumes once initialised, never before the next frame.
  engine::WaitUntil WaitForInitialization();
  // Blocks until loaded and installed.
  void CompleteInitialization();

  const std::vector<Locale>& availableLocales();
  int selectedLocaleIndex() const { return selected_; }  // -1: none
  const Locale* selectedLocale() const;
  // Selects the locale at `index`; false (and nothing changes) when there is
  // no such locale. Listeners hear of a real change only.
  bool SelectLocale(int index);

  // The text of `key` in table `table` in the selected locale. A text that is
  // missing shows as the key itself and is reported once per table, key and
  // locale.
  std::string GetString(const std::string& table, const std::string& key);
  std::string GetString(const std::string& table, const std::string& key, const NamedArgs& args);
  const StringTable* FindTable(const std::string& name);

  // Emitted after the selected locale changes (also the first selection when
  // loading ends).
  engine::Signal<> localeChanged;

  // Every key of every table that lacks a text in some locale.
  std::vector<MissingText> FindMissingTexts();
  // Files that could not be read while loading.
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }

  void PreUpdate() override;

 private:
  struct Loaded {
    std::vector<Locale> locales;
    std::map<std::string, StringTable> tables;
    std::vector<std::string> errors;
  };
  static Loaded Load(const std::string& folder);
  void Install(Loaded loaded);

  bool started_ = false;
  bool installed_ = false;
  std::future<Loaded> loading_;
  std::vector<Locale> locales_;
  std::map<std::string, StringTable> tables_;
  std::vector<std::string> loadErrors_;
  int selected_ = -1;
  std::set<std::string> warned_;
};

}  // namespace platform::l10n
