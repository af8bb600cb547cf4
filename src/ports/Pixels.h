#pragma once
// A block of pixels as the core sees it: a piece of the screen or a small picture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xs {

// 0x00RRGGBB, one per pixel, rows from top to bottom.
using Rgb = uint32_t;

constexpr int RedOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r & 0xFF) << 16) | (static_cast<Rgb>(g & 0xFF) << 8) | static_cast<Rgb>(b & 0xFF);
}

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // width * height

  Image() = default;
  Image(int w, int h, Rgb fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  bool operator==(const Image&) const = default;
};

// A rectangle of the screen in physical pixels; x and y may be negative (monitors left of or above
// the primary one).
struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

}  // namespace xs
