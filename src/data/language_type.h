#pragma once
#include <array>
#include <optional>
#include <string_view>

// The game's languages. A value is also the index of its locale in the
// localization system's locale list, so the list keeps this order.
enum class LanguageType { Korean, English, Japanese, ChineseSimplified, ChineseTraditional };

struct LanguageTypeInfo {
  LanguageType value;
  std::string_view name;        // the enumeration name
  std::string_view localeCode;  // the code of its locale in the string tables
};

inline constexpr std::array<LanguageTypeInfo, 5> kLanguageTypes = {{
    {LanguageType::Korean, "Korean", "ko"},
    {LanguageType::English, "English", "en"},
    {LanguageType::Japanese, "Japanese", "ja"},
    {LanguageType::ChineseSimplified, "ChineseSimplified", "zh-Hans"},
    {LanguageType::ChineseTraditional, "ChineseTraditional", "zh-Hant"},
}};

inline std::string_view LanguageTypeName(LanguageType t) { return kLanguageTypes[static_cast<size_t>(t)].name; }

inline std::optional<LanguageType> ParseLanguageType(std::string_view name) {
  for (auto& info : kLanguageTypes)
    if (info.name == name) return info.value;
  return std::nullopt;
}
