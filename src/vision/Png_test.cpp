/*
 * Tests DecodePng and EncodePng: encoded noise and flat images must decode to the same pixels, an
 * empty image encodes to nothing, hand-built files of all four 8-bit colour types decode to the
 * expected RGB, and damaged or foreign bytes are refused. PngFile writes a minimal PNG by itself:
 * the signature, IHDR, one IDAT holding a zlib stream of stored deflate blocks with an Adler-32
 * trailer, and IEND, each chunk closed by a CRC-32.
 */
#include "vision/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace xs {
namespace {

// PNG files made by hand (uncompressed deflate blocks), so the decoder is tried on colour types the
// encoder never writes and the inputs do not come from the code under test.
class PngFile {
 public:
  // channels: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; data: rows of width * channels bytes.
  static std::vector<uint8_t> Make(int width, int height, int channels, const std::vector<uint8_t>& data) {
    // Indexed by channel count with PNG colour types: 0 grey, 4 grey with alpha, 2 RGB, 6 RGBA;
    // slot 0 is not used.
    static constexpr uint8_t kColourType[] = {0, 0, 4, 2, 6};
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // Bit depth 8, the colour type, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, kColourType[channels], 0, 0, 0});
    Chunk(out, "IHDR", header);

    std::vector<uint8_t> raw;  // each row after filter type 0
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y) {
      raw.push_back(0);
      raw.insert(raw.end(), data.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)),
                 data.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y + 1)));
    }
    // zlib header for deflate; the pair 0x7801 is a multiple of 31, as zlib requires.
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes; the at == 0 test gives empty raw data one final
    // block of length 0, after which the break ends the loop. A 4×4 RGB image has 4 rows of 1 + 12
    // bytes, so 52 bytes in one block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
      const size_t n = std::min<size_t>(65535, raw.size() - at);
      // The first byte carries the final-block flag and block type 00 (stored).
      z.push_back(at + n >= raw.size() ? 1 : 0);
      z.push_back(static_cast<uint8_t>(n & 0xFF));
      z.push_back(static_cast<uint8_t>(n >> 8));
      // LEN is followed by NLEN, its one's complement, both little-endian.
      z.push_back(static_cast<uint8_t>(~n & 0xFF));
      z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
      z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
      if (n == 0) break;
    }
    // Adler-32 of the uncompressed rows, written big-endian after the last block.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
      a = (a + c) % 65521;
      b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
  }

 private:
  static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    v.insert(v.end(), {static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16), static_cast<uint8_t>(x >> 8),
                       static_cast<uint8_t>(x)});
  }
  // The length counts the body only, while the CRC covers the four type bytes and the body.
  static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t c : typed) {
      crc ^= c;
      // Reflected CRC-32 with polynomial 0xEDB88320; 0u - (crc & 1u) is all ones when the low bit
      // is set and zero otherwise.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, crc ^ 0xFFFFFFFFu);
  }
};

Image Noise(int w, int h) {
  Image image(w, h);
  uint32_t s = 12345;
  for (Rgb& p : image.pixels) {
    s = s * 1664525u + 1013904223u;
    // s >> 8 leaves the top byte zero, so every pixel is a plain 24-bit colour that can survive
    // the round trip unchanged.
    p = s >> 8;
  }
  return image;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  // Covers a single pixel, odd sizes, a wide one-row-deep image and a flat white one.
  for (const Image& image : {Noise(1, 1), Noise(3, 7), Noise(48, 48), Noise(512, 2), Image(17, 5, 0xFFFFFF)}) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    ASSERT_GE(bytes.size(), 8u);
    // Bytes 1 to 3 of the signature spell PNG.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    const auto back = DecodePng(bytes);
    ASSERT_TRUE(back.has_value()) << image.width << "x" << image.height;
    EXPECT_EQ(*back, image) << image.width << "x" << image.height;
  }
}

TEST(Png, EmptyImageEncodesToNothing) { EXPECT_TRUE(EncodePng(Image()).empty()); }

TEST(Png, ColourTypesTheEncoderNeverWritesAreRead) {
  struct Row {
    const char* name;
    int channels;
    std::vector<uint8_t> data;  // 2×1 pixels
    Rgb first, second;
  };
  // The grey-with-alpha and RGBA rows show that alpha has no effect on the colour read back.
  const Row rows[] = {
      {"grey", 1, {0x4D, 0xFF}, 0x4D4D4D, 0xFFFFFF},
      {"grey and alpha", 2, {0x10, 0x00, 0xE0, 0x80}, 0x101010, 0xE0E0E0},
      {"RGB", 3, {1, 2, 3, 250, 251, 252}, 0x010203, 0xFAFBFC},
      // Transparency is dropped, the colour kept as it is (not blended with anything).
      {"RGBA", 4, {10, 20, 30, 0, 200, 100, 50, 255}, 0x0A141E, 0xC86432},
  };
  for (const Row& r : rows) {
    const auto image = DecodePng(PngFile::Make(2, 1, r.channels, r.data));
    ASSERT_TRUE(image.has_value()) << r.name;
    EXPECT_EQ(image->width, 2) << r.name;
    EXPECT_EQ(image->height, 1) << r.name;
    EXPECT_EQ(image->At(0, 0), r.first) << r.name;
    EXPECT_EQ(image->At(1, 0), r.second) << r.name;
  }
}

TEST(Png, BytesThatAreNoPngAreRefused) {
  const std::vector<uint8_t> good = PngFile::Make(4, 4, 3, std::vector<uint8_t>(48, 0x7F));
  // The undamaged file must decode, so each refusal below comes from its damage.
  ASSERT_TRUE(DecodePng(good).has_value());

  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // 20 bytes end after 4 of IHDR's 13 body bytes (8 signature + 4 length + 4 type); IHDR ends at
  // byte 33, so 50 bytes cut inside IDAT.
  std::vector<Row> rows = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}},
      {"a BMP header", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
      {"the signature alone", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"cut inside the header chunk", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"cut inside the image data", std::vector<uint8_t>(good.begin(), good.begin() + 50)},
  };
  std::vector<uint8_t> badSignature = good;
  badSignature[1] = 'Q';
  rows.push_back({"a wrong signature", badSignature});
  // A width of 0 is not allowed in PNG, so the decoder refuses this even though every chunk is
  // well formed.
  std::vector<uint8_t> zeroWidth = PngFile::Make(0, 4, 3, {});
  rows.push_back({"no width", zeroWidth});

  for (const Row& r : rows) EXPECT_FALSE(DecodePng(r.bytes).has_value()) << r.name;
}

}  // namespace
}  // namespace xs
