#pragma once
// A block of pixels as the core sees it: a piece of the screen or a small picture.
#include <algorithm>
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

// The part of a that lies in b; width and height 0 when none does. Computed in 64 bits: a
// rectangle may reach past what 32 bits hold.
inline PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int64_t left = std::max<int64_t>(a.x, b.x), top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

}  // namespace xs
