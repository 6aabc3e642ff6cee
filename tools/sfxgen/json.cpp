/*
 * Turns recipe text into a tree of Json values that can say where they stand in the file.
 * Json::parse watches for repeated keys while nlohmann-json reads the text, then hands the
 * finished document to Parser::From, which copies it recursively. The typed getters go through
 * need, so a value of the wrong kind throws JsonError instead of being converted. Object look-ups
 * mark what they touch in used_, so rejectUnusedKeys only makes sense after the caller has read
 * all the keys it knows.
 */
#include "json.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace sfxgen {
namespace {

using Document = nlohmann::ordered_json;  // keeps the recipe's key order

}  // namespace

// Builds the checked tree from a parsed document, naming every value by its path.
class Parser {
 public:
  // An empty `where` marks the root, so a top-level key gets the path "sfx" and not "(root).sfx";
  // deeper values then build up paths such as "sfx.Heal.layers[1]".
  static Json From(const Document& d, const std::string& where) {
    Json v;
    v.where_ = where.empty() ? "(root)" : where;
    switch (d.type()) {
      case Document::value_t::object:
        v.kind_ = Json::Kind::Object;
        for (const auto& [key, child] : d.items())
          v.members_.emplace_back(key, From(child, where.empty() ? key : where + "." + key));
        // used_ runs parallel to members_, one flag per index, so the two must keep the same
        // length and order.
        v.used_.assign(v.members_.size(), false);
        break;
      case Document::value_t::array:
        v.kind_ = Json::Kind::Array;
        for (const auto& child : d)
          v.items_.push_back(From(child, v.where_ + "[" + std::to_string(v.items_.size()) + "]"));
        break;
      case Document::value_t::string:
        v.kind_ = Json::Kind::String;
        v.string_ = d.get<std::string>();
        break;
      case Document::value_t::boolean:
        v.kind_ = Json::Kind::Bool;
        v.bool_ = d.get<bool>();
        break;
      case Document::value_t::number_integer:
      case Document::value_t::number_unsigned:
      case Document::value_t::number_float:
        v.kind_ = Json::Kind::Number;
        v.number_ = d.get<double>();
        break;
      default: v.kind_ = Json::Kind::Null; break;
    }
    return v;
  }
};

Json Json::parse(const std::string& text) {
  // A key given twice in one object would silently drop one of the two values.
  std::vector<std::set<std::string>> open;
  std::string twice;
  // Keeps one key set per object still open, so the same key may appear in a parent and its child.
  // Returning true keeps the parsed value in the document.
  auto watch = [&](int, Document::parse_event_t event, Document& parsed) {
    if (event == Document::parse_event_t::object_start) open.emplace_back();
    if (event == Document::parse_event_t::object_end && !open.empty()) open.pop_back();
    if (event == Document::parse_event_t::key && !open.empty() &&
        !open.back().insert(parsed.get<std::string>()).second && twice.empty())
      twice = parsed.get<std::string>();
    return true;
  };
  Document doc;
  try {
    doc = Document::parse(text, watch);
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonError(std::string("recipe file: ") + e.what());
  }
  // Raised only after parsing ends, so a syntax error anywhere in the text is reported ahead of a
  // repeated key.
  if (!twice.empty()) throw JsonError("recipe file: key \"" + twice + "\" appears twice in one object");
  return Parser::From(doc, "");
}

static const char* kindName(Json::Kind k) {
  switch (k) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Bool: return "true/false";
    case Json::Kind::Number: return "a number";
    case Json::Kind::String: return "a string";
    case Json::Kind::Array: return "a list";
    case Json::Kind::Object: return "an object";
  }
  return "?";
}

static void need(const Json& j, Json::Kind k) {
  if (j.kind() != k) throw JsonError(j.where() + ": expected " + kindName(k) + ", found " + kindName(j.kind()));
}

double Json::number() const {
  need(*this, Kind::Number);
  return number_;
}
bool Json::boolean() const {
  need(*this, Kind::Bool);
  return bool_;
}
const std::string& Json::string() const {
  need(*this, Kind::String);
  return string_;
}
const std::vector<Json>& Json::array() const {
  need(*this, Kind::Array);
  return items_;
}

const std::vector<std::pair<std::string, Json>>& Json::members() const {
  need(*this, Kind::Object);
  // Handing out the whole list counts as reading each key, so rejectUnusedKeys has nothing to
  // report after this call.
  std::fill(used_.begin(), used_.end(), true);
  return members_;
}

const Json* Json::find(const std::string& key) const {
  need(*this, Kind::Object);
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].first == key) {
      used_[i] = true;
      return &members_[i].second;
    }
  }
  return nullptr;
}

// The fallback covers a missing key only. A key that is present with another kind, null included,
// throws in number().
double Json::num(const std::string& key, double fallback) const {
  const Json* j = find(key);
  return j ? j->number() : fallback;
}

std::string Json::str(const std::string& key, const std::string& fallback) const {
  const Json* j = find(key);
  return j ? j->string() : fallback;
}

bool Json::flag(const std::string& key, bool fallback) const {
  const Json* j = find(key);
  return j ? j->boolean() : fallback;
}

void Json::rejectUnusedKeys() const {
  need(*this, Kind::Object);
  for (size_t i = 0; i < members_.size(); ++i) {
    const std::string& key = members_[i].first;
    // The size test comes first, so an empty key is not indexed and is reported like other unread
    // keys.
    if (!used_[i] && !(key.size() > 0 && key[0] == '_')) throw JsonError(where_ + ": unknown key \"" + key + "\"");
  }
}

}  // namespace sfxgen
