#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest HmacSha256(std::span<const unsigned char> key, std::string_view data);
// The digest as 64 lower-case hexadecimal characters.
std::string HmacSha256Hex(std::span<const unsigned char> key, std::string_view data);

std::string ToHexLower(std::span<const unsigned char> bytes);
// Either case; nothing for an odd length or a non-hex character.
std::optional<std::vector<unsigned char>> FromHex(std::string_view hex);

}  // namespace platform
