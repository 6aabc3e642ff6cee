#pragma once
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "data/record.h"

// The JSON form of the save records: one compact object, members in field order
// and named as the fields. Reading fills fields by member name, ignores unknown
// members and keeps the initial value of a field whose member is missing (or null).

namespace record_json {

// Writes straight into the text: a main save is written whole on every change.
template <class T>
void Append(std::string& out, const T& value) {
  if constexpr (Record<T>) {
    out.push_back('{');
    bool first = true;
    T::VisitFields(value, [&](const char* name, const auto& field) {
      if (!first) out.push_back(',');
      first = false;
      out.push_back('"');
      out.append(name);  // field names are plain identifiers
      out.append("\":");
      Append(out, field);
    });
    out.push_back('}');
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) out.push_back(',');
      Append(out, value[i]);
    }
    out.push_back(']');
  } else if constexpr (std::is_same_v<T, bool>) {
    out.append(value ? "true" : "false");
  } else if constexpr (std::is_same_v<T, int>) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  } else {
    static_assert(std::is_same_v<T, std::string>, "unsupported save field type");
    out.append(nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

// Fills `out` from `v`; on a mismatch returns the problem, naming the member path.
template <class T>
std::optional<std::string> FromValue(const nlohmann::json& v, T& out, const std::string& path) {
  if constexpr (Record<T>) {
    if (!v.is_object()) return (path.empty() ? std::string("record") : path) + ": expected an object";
    std::optional<std::string> problem;
    T::VisitFields(out, [&](const char* name, auto& field) {
      if (problem) return;
      auto it = v.find(name);
      if (it == v.end() || it->is_null()) return;
      problem = FromValue(*it, field, path.empty() ? std::string(name) : path + "." + name);
    });
    return problem;
  } else if constexpr (IsVector<T>::value) {
    if (!v.is_array()) return path + ": expected a list";
    T list;
    list.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      typename T::value_type element{};
      if (auto problem = FromValue(v[i], element, path + "[" + std::to_string(i) + "]")) return problem;
      list.push_back(std::move(element));
    }
    out = std::move(list);
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, int>) {
    if (!v.is_number_integer()) return path + ": expected an integer";
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<std::int64_t>() > std::numeric_limits<int>::max()))
      return path + ": integer out of range";
    out = v.get<int>();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return path + ": expected true or false";
    out = v.get<bool>();
    return std::nullopt;
  } else {
    static_assert(std::is_same_v<T, std::string>, "unsupported save field type");
    if (!v.is_string()) return path + ": expected a string";
    out = v.get<std::string>();
    return std::nullopt;
  }
}

}  // namespace record_json

template <Record T>
std::string ToJson(const T& record) {
  std::string text;
  record_json::Append(text, record);
  return text;
}

// Reads `text` into `out` (starting from `out`'s current values). False, with
// `error` set, when the text is not JSON or a member has the wrong kind.
template <Record T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (auto problem = record_json::FromValue(doc, out, "")) {
    if (error) *error = *problem;
    return false;
  }
  return true;
}
