/*
 * Wraps the stb single-file PNG decoder and encoder. DecodePng asks stb for three channels
 * whatever the file holds and packs each byte triple into an Rgb. EncodePng unpacks the pixels
 * back into RGB bytes and has stb hand the finished file to a callback that appends it to a
 * vector.
 */
#include "vision/Png.h"

#include <climits>

// The decoder and encoder are the well-kept single-file ones; only PNG is compiled in, and nothing
// touches files or asserts on bad input.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ASSERT(x) ((void)0)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace xs {

std::optional<Image> DecodePng(std::span<const uint8_t> bytes) {
  // stb takes the length as an int, so a larger span is refused before the cast; an empty span has
  // nothing to read.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The last argument 3 makes stb convert grey, grey with alpha and RGBA to plain RGB, dropping
  // alpha; channels receives the file's own count and is not used afterwards.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
  if (data == nullptr) return std::nullopt;
  Image image(w, h);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = MakeRgb(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
  // stb owns the buffer it returned, so it is freed only after every pixel has been copied out.
  stbi_image_free(data);
  return image;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.Empty()) return out;
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(RedOf(image.pixels[i]));
    rgb[3 * i + 1] = static_cast<uint8_t>(GreenOf(image.pixels[i]));
    rgb[3 * i + 2] = static_cast<uint8_t>(BlueOf(image.pixels[i]));
  }
  // context is the out vector passed below; each call appends its bytes at the end.
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
  };
  // Rows are packed with no padding, so the stride is width * 3 bytes; on failure anything already
  // appended is cleared, so the caller sees an empty result.
  if (stbi_write_png_to_func(append, &out, image.width, image.height, 3, rgb.data(), image.width * 3) == 0) out.clear();
  return out;
}

}  // namespace xs
