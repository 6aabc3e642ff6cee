#pragma once
#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::l10n {

// One string table: entry key -> locale code -> text. The file form is
// {"Key": {"ko": "...", "en": "...", ...}, ...}.
class StringTable {
 public:
  explicit StringTable(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void Set(const std::string& key, const std::string& locale, std::string text) {
    entries_[key][locale] = std::move(text);
  }
  // The text, or null when the key or the locale's text is absent or empty.
  const std::string* Find(const std::string& key, const std::string& locale) const;
  bool HasKey(const std::string& key) const { return entries_.count(key) > 0; }
  const std::map<std::string, std::map<std::string, std::string>>& entries() const { return entries_; }

  // Fills a table from its file text; on failure returns nullopt with `error`.
  static std::optional<StringTable> Parse(std::string name, std::string_view json, std::string& error);

 private:
  std::string name_;
  std::map<std::string, std::map<std::string, std::string>> entries_;
};

// A named argument of an entry: "{monsterName}" takes the value of the
// argument named monsterName. Numbers are written in plain decimal.
struct NamedArg {
  std::string name;
  std::string value;
  NamedArg(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  NamedArg(std::string n, const char* v) : name(std::move(n)), value(v) {}
  template <class T>
  NamedArg(std::string n, const T& v) : name(std::move(n)), value(fmt::format("{}", v)) {}
};
using NamedArgs = std::vector<NamedArg>;

// Replaces every "{name}" that names an argument; "{{" and "}}" give literal
// braces; a placeholder without an argument stays as written, so a missing
// value is visible instead of silently dropped.
std::string FormatNamed(std::string_view text, const NamedArgs& args);

}  // namespace platform::l10n
