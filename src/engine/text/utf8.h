#pragma once
#include <string>
#include <string_view>

namespace engine::utf8 {

// Next code point at byte i (advancing i); malformed bytes read as U+FFFD one byte at a time.
char32_t Next(std::string_view s, size_t& i);
void Append(std::string& out, char32_t cp);
size_t Length(std::string_view s);  // in code points
// Drops the last code point; false when s was empty.
bool PopBack(std::string& s);
// The first n code points.
std::string Prefix(std::string_view s, size_t n);

}  // namespace engine::utf8
