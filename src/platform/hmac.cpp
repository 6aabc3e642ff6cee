/*
 * Computes HMAC-SHA256 through OpenSSL and converts bytes to and from hexadecimal text, keeping no
 * results between calls.
 */
#include "platform/hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace platform {

Sha256Digest HmacSha256(std::span<const unsigned char> key, std::string_view data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // A zero-length key still needs a valid pointer.
  static const unsigned char kNoKey = 0;
  // The call returns null on failure, and the reported length must match the 32-byte digest, so a
  // caller gets a full digest or an exception.
  if (!HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length) ||
      length != digest.size())
    throw std::runtime_error("HMAC-SHA256 failed");
  return digest;
}

std::string HmacSha256Hex(std::span<const unsigned char> key, std::string_view data) {
  return ToHexLower(HmacSha256(key, data));
}

std::string ToHexLower(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // High half first, so byte 0x2F gives "2" and then "f".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex) {
  // Empty input passes this check and yields an empty vector, not nullopt.
  if (hex.size() % 2 != 0) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<unsigned char> bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Both halves are 0 to 15 here, so the sum fits a byte: "2F" gives 2 * 16 + 15 = 47.
    bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return bytes;
}

}  // namespace platform
