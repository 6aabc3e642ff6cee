// The recipe file as a checked tree over nlohmann-json: objects keep their key
// order (so sounds are written in the order they are listed), every value knows
// its path for error messages, and objects remember which keys were read, so a
// misspelt key in a recipe is reported instead of silently ignored.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sfxgen {

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  static Json parse(const std::string& text);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  // `where` is a path like "sfx.Heal.layers[1]" used in error messages.
  const std::string& where() const { return where_; }

  double number() const;
  bool boolean() const;
  const std::string& string() const;
  const std::vector<Json>& array() const;
  const std::vector<std::pair<std::string, Json>>& members() const;

  // Object look-ups; each marks the key as used.
  const Json* find(const std::string& key) const;
  bool has(const std::string& key) const { return find(key) != nullptr; }
  double num(const std::string& key, double fallback) const;
  std::string str(const std::string& key, const std::string& fallback) const;
  bool flag(const std::string& key, bool fallback) const;

  // Throws if this object (not its children) has keys nobody asked for.
  // Keys starting with '_' are free-form notes and always allowed.
  void rejectUnusedKeys() const;

 private:
  friend class Parser;
  Kind kind_ = Kind::Null;
  double number_ = 0;
  bool bool_ = false;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
  std::string where_;
  mutable std::vector<bool> used_;
};

}  // namespace sfxgen
