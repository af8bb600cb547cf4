/*
 * Checks EncodeBase64 and DecodeBase64 against known pairs in both directions, round-trips every
 * byte value across many lengths, and lists texts the decoder must refuse.
 */
#include "util/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xs {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, KnownTextsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded);
    EXPECT_EQ(DecodeBase64(encoded), Bytes(plain));
  }
}

// Every byte value, at every place in a group of three, and every length of the last group.
TEST(Base64, EveryByteAndEveryLengthComesBack) {
  std::vector<uint8_t> all;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b ^ (round * 0x55)));
  // n steps by 1 up to 10 and then by 97, so every tail length of 0, 1 and 2 appears without
  // encoding every prefix.
  for (size_t n = 0; n <= all.size(); n += (n < 10 ? 1 : 97)) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    const std::string text = EncodeBase64(bytes);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(DecodeBase64(text), bytes);
  }
  // The loop stops at 689, so the full 768 bytes are checked here.
  EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

TEST(Base64, TextsThatAreNotBase64AreRefused) {
  // "Zh==" is 25 and 33, which leaves 0x1000 in the low 16 bits, and "Zm9=" leaves 64 in the low
  // byte, so both fail the check on bits under the padding.
  const std::pair<const char*, std::string> cases[] = {
      {"length not a multiple of 4", "Zm9vY"},
      {"padding dropped", "Zg"},
      {"one padding of two", "Zg="},
      {"three paddings", "Z==="},
      {"four paddings", "===="},
      {"padding before a character", "Zg=a"},
      {"padding in the middle", "Zg==Zg=="},
      {"a line break", "Zm9v\nYmFy"},
      {"a trailing line break", "Zm9vYmFy\n"},
      {"a space", "Zm9v YmF"},
      {"the URL alphabet", "-_-_"},
      {"a character past ASCII", "Zm9\xC3\xA9"},
      {"a NUL", std::string("Zm9", 3) + '\0'},
      {"bits under two paddings", "Zh=="},
      {"bits under one padding", "Zm9="},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DecodeBase64(text), std::nullopt);
  }
}

}  // namespace
}  // namespace xs
