/*
 * Holds texts by key and locale, reads them from JSON and fills in named placeholders. Parse
 * expects an object of objects, such as {"greet": {"en": "Hi"}}, and builds the table that Find
 * then searches. FormatNamed uses no table and works on whatever text it is given.
 */
#include "platform/locale/string_table.h"

#include <nlohmann/json.hpp>

namespace platform::l10n {

const std::string* StringTable::Find(const std::string& key, const std::string& locale) const {
  auto e = entries_.find(key);
  if (e == entries_.end()) return nullptr;
  auto t = e->second.find(locale);
  if (t == e->second.end() || t->second.empty()) return nullptr;
  return &t->second;
}

std::optional<StringTable> StringTable::Parse(std::string name, std::string_view json, std::string& error) {
  auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  StringTable table(std::move(name));
  for (auto& [key, texts] : doc.items()) {
    // One bad entry rejects the whole table; the entries already set go with it.
    if (!texts.is_object()) {
      error = "entry '" + key + "' is not an object of texts";
      return std::nullopt;
    }
    for (auto& [locale, text] : texts.items()) {
      if (!text.is_string()) {
        error = "entry '" + key + "' has a non-text value for '" + locale + "'";
        return std::nullopt;
      }
      table.Set(key, locale, text.get<std::string>());
    }
  }
  return table;
}

std::string FormatNamed(std::string_view text, const NamedArgs& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Doubled braces are tested first, so "{{n}} {n}" with n = 5 gives "{n} 5".
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view name = text.substr(i + 1, close - i - 1);
        const NamedArg* found = nullptr;
        for (auto& a : args)
          if (a.name == name) {
            found = &a;
            break;
          }
        if (found) {
          out += found->value;
          // Jumping to the closing brace means the inserted value is not scanned, so braces inside
          // it stay as they are.
          i = close;
          continue;
        }
      }
    }
    // A '{' with an unknown name or no closing brace also lands here and is copied as it is.
    out += c;
  }
  return out;
}

}  // namespace platform::l10n
