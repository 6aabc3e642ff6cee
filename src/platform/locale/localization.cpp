/*
 * Loads the locale list and string tables in the background and answers text lookups from them.
 * Initialize hands Load to a worker, which fills a separate Loaded value and touches no member;
 * Install later moves that value into the system on the thread that asks. IsInitialized is the one
 * place that takes the result, and the blocking calls go through it. started_ and installed_ keep
 * each step to a single run. After Install the tables and locales stay as they are; only the
 * selection and the set of reported gaps change.
 */
#include "platform/locale/localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/locale/language_tag.h"

namespace platform::l10n {

namespace fs = std::filesystem;

Localization::~Localization() {
  // The future is valid only from Initialize until its result is taken; a world that ends during
  // loading waits here for the worker.
  if (loading_.valid()) loading_.wait();
}

Localization& Localization::Current() { return engine::World::Current().GetSystem<Localization>(); }

std::string Localization::DefaultFolder() { return (fs::path(engine::Assets::Root()) / "strings").string(); }

void Localization::Initialize(const std::string& folder) {
  if (started_) return;
  started_ = true;
  // launch::async matters: a deferred task would never report ready to the zero-second poll in
  // IsInitialized. The folder is copied into the task, as the caller's string may be gone before
  // it runs.
  loading_ = std::async(std::launch::async, [folder] {
    try {
      return Load(folder);
    } catch (const std::exception& e) {  // a reader that throws is a load error, never the end of the run
      Loaded failed;
      failed.errors.push_back(std::string("loading failed: ") + e.what());
      return failed;
    }
  });
}

Localization::Loaded Localization::Load(const std::string& folder) {
  Loaded out;
  fs::path root(folder);
  auto localesText = engine::Assets::ReadText((root / "locales.json").string());
  if (!localesText) {
    out.errors.push_back("no locale list in " + root.string());
  } else {
    auto doc = nlohmann::json::parse(*localesText, nullptr, false);
    // Text that does not parse comes back as a discarded value, which is not an object, so this
    // test covers it too.
    if (!doc.is_object() || !doc.contains("Locales") || !doc["Locales"].is_array()) {
      out.errors.push_back("locales.json: expected {\"Locales\": [...]}");
    } else {
      for (auto& l : doc["Locales"]) {
        if (!l.is_object() || !l.contains("Code") || !l["Code"].is_string()) {
          out.errors.push_back("locales.json: a locale without a Code");
          continue;
        }
        // The code stands in as the name until a valid Name replaces it, so a bad Name does not
        // cost the locale.
        Locale locale{l["Code"].get<std::string>(), l["Code"].get<std::string>()};
        if (auto name = l.find("Name"); name != l.end()) {
          if (name->is_string())
            locale.name = name->get<std::string>();
          else
            out.errors.push_back("locales.json: the Name of " + locale.code + " is not a text");
        }
        out.locales.push_back(std::move(locale));
      }
    }
  }
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(root / "tables", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified; sorting makes the errors come out in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    std::string name = file.stem().string();
    auto text = engine::Assets::ReadText(file.string());
    std::string error;
    auto table = text ? StringTable::Parse(name, *text, error) : std::nullopt;
    if (!text) error = "cannot be read";
    if (!table) {
      out.errors.push_back("string table " + name + ": " + error);
      continue;
    }
    out.tables.emplace(name, std::move(*table));
  }
  return out;
}

void Localization::Install(Loaded loaded) {
  locales_ = std::move(loaded.locales);
  tables_ = std::move(loaded.tables);
  loadErrors_ = std::move(loaded.errors);
  // Must be set before localeChanged is emitted: a listener that calls GetString reaches
  // CompleteInitialization, which would otherwise wait on a future whose result is already taken.
  installed_ = true;
  for (auto& e : loadErrors_) engine::Log::Error("Localization: {}", e);
  if (locales_.empty()) return;
  // Until the game picks a language, follow the device (English when the
  // device speaks none of ours, else the first locale).
  std::vector<std::string> codes;
  for (auto& l : locales_) codes.push_back(l.code);
  auto match = MatchLocale(ParseLanguageTag(DeviceLanguageTag()), codes);
  if (!match) match = MatchLocale(ParseLanguageTag("en"), codes);
  selected_ = static_cast<int>(match.value_or(0));
  localeChanged.Invoke();
}

bool Localization::IsInitialized() {
  if (installed_) return true;
  if (!started_) Initialize();
  if (loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Install(loading_.get());
  return true;
}

void Localization::CompleteInitialization() {
  if (installed_) return;
  if (!started_) Initialize();
  loading_.wait();
  IsInitialized();
}

engine::WaitUntil Localization::WaitForInitialization() {
  if (!started_) Initialize();
  auto ready = [this] { return IsInitialized(); };
  return engine::WaitUntil(ready);
}

void Localization::PreUpdate() {
  if (started_ && !installed_) IsInitialized();
}

const std::vector<Locale>& Localization::availableLocales() {
  CompleteInitialization();
  return locales_;
}

const Locale* Localization::selectedLocale() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(locales_.size())) return nullptr;
  return &locales_[selected_];
}

bool Localization::SelectLocale(int index) {
  // Loading must end first, or Install would later overwrite the choice with the device's
  // language.
  CompleteInitialization();
  if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
  if (index == selected_) return true;
  selected_ = index;
  localeChanged.Invoke();
  return true;
}

const StringTable* Localization::FindTable(const std::string& name) {
  CompleteInitialization();
  auto it = tables_.find(name);
  // The pointer stays good for the system's life, since tables_ is filled once, by Install.
  return it == tables_.end() ? nullptr : &it->second;
}

std::string Localization::GetString(const std::string& table, const std::string& key) {
  CompleteInitialization();
  const Locale* locale = selectedLocale();
  const StringTable* t = FindTable(table);
  if (t && locale)
    if (const std::string* text = t->Find(key, locale->code)) return *text;
  std::string code = locale ? locale->code : "(none)";
  // The line breaks keep the three parts apart, so "ab" + "c" and "a" + "bc" are two entries. With
  // the code included, a text missing in two locales is reported for both.
  if (warned_.insert(table + '\n' + key + '\n' + code).second)
    engine::Log::Warning("Missing text '{}' in table '{}' for locale {}", key, table, code);
  return key;
}

std::string Localization::GetString(const std::string& table, const std::string& key, const NamedArgs& args) {
  return FormatNamed(GetString(table, key), args);
}


std::vector<MissingText> Localization::FindMissingTexts() {
  CompleteInitialization();
  std::vector<MissingText> out;
  for (auto& [name, table] : tables_)
    for (auto& [key, texts] : table.entries())
      for (auto& locale : locales_)
        if (!table.Find(key, locale.code)) out.push_back({name, key, locale.code});
  return out;
}

}  // namespace platform::l10n
