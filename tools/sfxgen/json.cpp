#include "json.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sfxgen {

class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    Json document() {
        Json v = value("");
        skipSpace();
        if (pos_ != s_.size()) fail("trailing characters after the document");
        return v;
    }

private:
    const std::string& s_;
    size_t pos_ = 0;

    [[noreturn]] void fail(const std::string& why) const {
        int line = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i)
            if (s_[i] == '\n') ++line;
        throw JsonError("recipe line " + std::to_string(line) + ": " + why);
    }

    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }

    bool consume(char c) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!consume(c)) fail(std::string("expected '") + c + "'");
    }

    bool word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        if (s_.compare(pos_, n, w) == 0) {
            pos_ += n;
            return true;
        }
        return false;
    }

    Json value(const std::string& where) {
        skipSpace();
        if (pos_ >= s_.size()) fail("unexpected end of file");
        Json v;
        v.where_ = where.empty() ? "(root)" : where;
        char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            v.kind_ = Json::Kind::Object;
            if (!consume('}')) {
                do {
                    skipSpace();
                    std::string key = rawString();
                    for (const auto& m : v.members_)
                        if (m.first == key) fail("key \"" + key + "\" appears twice");
                    expect(':');
                    std::string child = where.empty() ? key : where + "." + key;
                    v.members_.emplace_back(key, value(child));
                } while (consume(','));
                expect('}');
            }
            v.used_.assign(v.members_.size(), false);
        } else if (c == '[') {
            ++pos_;
            v.kind_ = Json::Kind::Array;
            if (!consume(']')) {
                do {
                    v.items_.push_back(value(v.where_ + "[" + std::to_string(v.items_.size()) + "]"));
                } while (consume(','));
                expect(']');
            }
        } else if (c == '"') {
            v.kind_ = Json::Kind::String;
            v.string_ = rawString();
        } else if (word("true")) {
            v.kind_ = Json::Kind::Bool;
            v.bool_ = true;
        } else if (word("false")) {
            v.kind_ = Json::Kind::Bool;
        } else if (word("null")) {
            v.kind_ = Json::Kind::Null;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            const char* begin = s_.c_str() + pos_;
            char* end = nullptr;
            v.number_ = std::strtod(begin, &end);
            if (end == begin) fail("bad number");
            pos_ += static_cast<size_t>(end - begin);
            v.kind_ = Json::Kind::Number;
        } else {
            fail(std::string("unexpected character '") + c + "'");
        }
        return v;
    }

    std::string rawString() {
        if (pos_ >= s_.size() || s_[pos_] != '"') fail("expected a string");
        ++pos_;
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) fail("unterminated string");
            char c = s_[pos_++];
            if (c == '"') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) fail("unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    // Recipes are ASCII; keep \u escapes below 0x80 and refuse the rest.
                    if (pos_ + 4 > s_.size()) fail("short \\u escape");
                    unsigned code = static_cast<unsigned>(std::strtoul(s_.substr(pos_, 4).c_str(), nullptr, 16));
                    pos_ += 4;
                    if (code >= 0x80) fail("only ASCII \\u escapes are supported");
                    out += static_cast<char>(code);
                    break;
                }
                default: fail("bad escape in string");
            }
        }
        return out;
    }
};

Json Json::parse(const std::string& text) { return Parser(text).document(); }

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
    if (j.kind() != k)
        throw JsonError(j.where() + ": expected " + kindName(k) + ", found " + kindName(j.kind()));
}

double Json::number() const { need(*this, Kind::Number); return number_; }
bool Json::boolean() const { need(*this, Kind::Bool); return bool_; }
const std::string& Json::string() const { need(*this, Kind::String); return string_; }
const std::vector<Json>& Json::array() const { need(*this, Kind::Array); return items_; }

const std::vector<std::pair<std::string, Json>>& Json::members() const {
    need(*this, Kind::Object);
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
        if (!used_[i] && !(key.size() > 0 && key[0] == '_'))
            throw JsonError(where_ + ": unknown key \"" + key + "\"");
    }
}

}  // namespace sfxgen
