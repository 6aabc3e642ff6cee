/*
 * Checks the keyed hash against published vectors, and the hex conversion by a round trip and by
 * input it must refuse.
 */
#include "platform/hmac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Vector {
  const char* name;
  std::vector<unsigned char> key;
  std::string data;
  const char* mac;
};

// RFC 4231, test cases 1, 2 and 6 (a key longer than the block size).
std::vector<Vector> Rfc4231() {
  // SHA-256 works on blocks of 64 bytes, so only the 131-byte key takes the path that hashes the
  // key first; the keys of 20 and 4 bytes are padded.
  return {
      {"case1", std::vector<unsigned char>(20, 0x0b), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case2", {'J', 'e', 'f', 'e'}, "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case6", std::vector<unsigned char>(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
}

TEST(Hmac, MatchesRfc4231Vectors) {
  for (const auto& v : Rfc4231()) EXPECT_EQ(platform::HmacSha256Hex(v.key, v.data), v.mac) << v.name;
}

TEST(Hmac, HexRoundTripAcceptsEitherCaseAndRejectsJunk) {
  auto bytes = platform::FromHex("00ff7Fa0");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(platform::ToHexLower(*bytes), "00ff7fa0");
  // Three digits do not make whole bytes, so an odd length is refused, as is a character that is
  // no hex digit.
  EXPECT_FALSE(platform::FromHex("abc"));
  EXPECT_FALSE(platform::FromHex("zz"));
}

}  // namespace
