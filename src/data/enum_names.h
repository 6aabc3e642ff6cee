#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One value<->name table per enumeration, made from the enumeration's own
// declaration so the two can never drift apart. Values number from 0 in order.
//
//   QM_ENUM(Tier, Normal, Uncommon, Rare, Epic, Legendary)
//
// declares `enum class Tier` and its table. Enumerations that belong to a class
// are declared at namespace level and aliased inside it.

template <class E>
struct EnumInfo;  // specialised by QM_ENUM

namespace enum_detail {

constexpr std::size_t CountNames(std::string_view list) {
  std::size_t n = 1;
  for (char c : list)
    if (c == ',') ++n;
  return n;
}

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  std::size_t index = 0, start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ',') {
      std::size_t b = start, e = i;
      while (b < e && IsSpace(list[b])) ++b;
      while (e > b && IsSpace(list[e - 1])) --e;
      names[index++] = list.substr(b, e - b);
      start = i + 1;
    }
  }
  return names;
}

}  // namespace enum_detail

template <class E>
inline constexpr auto kEnumNames =
    enum_detail::SplitNames<enum_detail::CountNames(EnumInfo<E>::kList)>(EnumInfo<E>::kList);

template <class E>
constexpr int EnumCount() {
  return static_cast<int>(kEnumNames<E>.size());
}

// The value's name; "" for a number outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  auto i = static_cast<std::size_t>(value);
  return i < kEnumNames<E>.size() ? kEnumNames<E>[i] : std::string_view{};
}

template <class E>
std::string EnumNameString(E value) {
  return std::string(EnumName(value));
}

// Exact, case-sensitive match of a value's name.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
  for (std::size_t i = 0; i < kEnumNames<E>.size(); ++i)
    if (kEnumNames<E>[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <class E>
constexpr bool IsEnumName(std::string_view name) {
  return ParseEnum<E>(name).has_value();
}

struct EnumHelper {
  // The last (highest) value of E.
  template <class E>
  static constexpr E GetLastEnumValue() {
    return static_cast<E>(EnumCount<E>() - 1);
  }
};

#define QM_ENUM(Name, ...)                                   \
  enum class Name { __VA_ARGS__ };                           \
  template <>                                                \
  struct EnumInfo<Name> {                                    \
    static constexpr std::string_view kList = #__VA_ARGS__;  \
  }
