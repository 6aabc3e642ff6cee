#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

// The JSON form of the save records: one compact object, members in field order
// and named as the fields. Reading fills fields by member name, ignores unknown
// members and keeps the initial value of a field whose member is missing (or null).

namespace record_json {

// Appends to a text through a raw cursor; the text is cut to length when the
// writer goes.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out), length_(out.size()) {}
  ~TextWriter() { out_.resize(length_); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Inlined: a main save is some ten thousand of these.
  [[gnu::always_inline]] void Put(char c) {
    *Room(1) = c;
    ++length_;
  }
  [[gnu::always_inline]] void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    length_ += text.size();
  }
  [[gnu::always_inline]] void Put(int value) {
    char* at = Room(16);
    length_ = static_cast<size_t>(std::to_chars(at, at + 16, value).ptr - out_.data());
  }

 private:
  [[gnu::always_inline]] char* Room(size_t n) {
    if (length_ + n > out_.size()) [[unlikely]]
      Grow(n);
    return out_.data() + length_;
  }
  void Grow(size_t n) {
    out_.resize(std::max(out_.size() * 2, length_ + n + 256));
  }
  std::string& out_;
  size_t length_;
};

// The `,"Name":` text of each field of T, in field order, made once: a main
// save is written whole on every change, so its writer stays lean.
template <class T>
const std::vector<std::string>& FieldPrefixes() {
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> list;
    T probe{};
    T::VisitFields(probe, [&](const char* name, const auto&) {
      list.push_back(std::string(",\"") + name + "\":");  // field names are plain identifiers
    });
    return list;
  }();
  return prefixes;
}

// Writes straight into the text (inlined down to the fields: a main save is
// hundreds of small records).
template <class T>
[[gnu::always_inline]] inline void Append(TextWriter& out, const T& value) {
  if constexpr (Record<T>) {
    const auto& prefixes = FieldPrefixes<T>();
    out.Put('{');
    size_t i = 0;
    T::VisitFields(value, [&](const char*, const auto& field) {
      std::string_view prefix = prefixes[i];
      out.Put(i == 0 ? prefix.substr(1) : prefix);  // the first field has no comma
      ++i;
      Append(out, field);
    });
    out.Put('}');
  } else if constexpr (IsVector<T>::value) {
    out.Put('[');
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) out.Put(',');
      Append(out, value[i]);
    }
    out.Put(']');
  } else if constexpr (std::is_same_v<T, bool>) {
    out.Put(std::string_view(value ? "true" : "false"));
  } else if constexpr (std::is_same_v<T, int>) {
    out.Put(value);
  } else {
    static_assert(std::is_same_v<T, std::string>, "unsupported save field type");
    out.Put(nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

// Whether two values hold the same saved fields (what the file would hold;
// members outside the field list, such as an entry's identity, are not compared).
template <class T>
bool SameFields(const T& a, const T& b) {
  if constexpr (Record<T>) {
    bool same = true;
    // Two walks in step: the field lists of both are the same, in the same order.
    std::array<const void*, 64> fieldsOfB{};
    size_t n = 0;
    T::VisitFields(b, [&](const char*, const auto& field) {
      if (n < fieldsOfB.size()) fieldsOfB[n] = &field;
      ++n;
    });
    if (n > fieldsOfB.size()) return false;  // a record this long is never taken as unchanged
    size_t i = 0;
    T::VisitFields(a, [&](const char*, const auto& field) {
      using Field = std::decay_t<decltype(field)>;
      if (same) same = SameFields(field, *static_cast<const Field*>(fieldsOfB[i]));
      ++i;
    });
    return same;
  } else if constexpr (IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameFields(a[i], b[i])) return false;
    return true;
  } else {
    return a == b;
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

// Writes the record's text into `out` (replacing what it held, keeping its
// storage): a save written many times a frame allocates nothing.
template <Record T>
void ToJson(const T& record, std::string& out) {
  out.clear();
  record_json::TextWriter writer(out);
  record_json::Append(writer, record);
}

// Writes a record the way ToJson does, keeping the text of each list field
// beside a copy of the list it was made from: a main save is written whole many
// times a frame, while its long lists (the bag, the warehouse) seldom change
// between two writes.
template <Record T>
class RecordTextWriter {
 public:
  void Write(const T& record, std::string& out) {
    out.clear();
    record_json::TextWriter writer(out);
    const auto& prefixes = record_json::FieldPrefixes<T>();
    writer.Put('{');
    size_t i = 0;
    T::VisitFields(record, [&](const char*, const auto& field) {
      std::string_view prefix = prefixes[i];
      writer.Put(i == 0 ? prefix.substr(1) : prefix);  // the first field has no comma
      using Field = std::decay_t<decltype(field)>;
      if constexpr (IsVector<Field>::value) {
        writer.Put(std::string_view(ListText(i, field)));
      } else {
        record_json::Append(writer, field);
      }
      ++i;
    });
    writer.Put('}');
  }

 private:
  struct Kept {
    virtual ~Kept() = default;
  };
  template <class List>
  struct KeptList : Kept {
    List list;
    std::string text;
  };

  template <class List>
  const std::string& ListText(size_t field, const List& list) {
    if (kept_.size() <= field) kept_.resize(field + 1);
    auto* k = static_cast<KeptList<List>*>(kept_[field].get());
    if (!k || !record_json::SameFields(k->list, list)) {
      if (!k) {
        kept_[field] = std::make_unique<KeptList<List>>();
        k = static_cast<KeptList<List>*>(kept_[field].get());
      }
      k->text.clear();
      {
        record_json::TextWriter w(k->text);
        record_json::Append(w, list);
      }
      k->list = list;
    }
    return k->text;
  }

  std::vector<std::unique_ptr<Kept>> kept_;  // by field index; null until a list field is written
};

template <Record T>
std::string ToJson(const T& record) {
  std::string text;
  ToJson(record, text);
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
