#include "vision/ImageMatch.h"

#include <cstddef>

namespace xs {

std::optional<MatchPoint> FindImage(const Image& frame, const Image& needle, int tolerance, int minMatchPercent) {
  if (needle.Empty() || frame.Empty() || needle.width > frame.width || needle.height > frame.height)
    return std::nullopt;
  const size_t total = static_cast<size_t>(needle.width) * static_cast<size_t>(needle.height);
  // Misses allowed: a place is given up as soon as it has one more.
  const size_t allowed = total - (total * static_cast<size_t>(minMatchPercent) + 99) / 100;
  for (int y = 0; y + needle.height <= frame.height; ++y) {
    for (int x = 0; x + needle.width <= frame.width; ++x) {
      size_t misses = 0;
      for (int ny = 0; ny < needle.height && misses <= allowed; ++ny) {
        const Rgb* row = &frame.pixels[static_cast<size_t>(y + ny) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
        const Rgb* want = &needle.pixels[static_cast<size_t>(ny) * static_cast<size_t>(needle.width)];
        for (int nx = 0; nx < needle.width; ++nx) {
          if (!ColorWithin(row[nx], want[nx], tolerance) && ++misses > allowed) break;
        }
      }
      if (misses <= allowed) return MatchPoint{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace xs
