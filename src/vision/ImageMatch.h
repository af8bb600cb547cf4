#pragma once
// Finding a colour or a small picture in a block of screen pixels.
#include <optional>

#include "ports/Pixels.h"

namespace xs {

// True when no one of R, G and B differs by more than tolerance (0 to 255).
inline bool ColorWithin(Rgb a, Rgb b, int tolerance) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(RedOf(a), RedOf(b)) <= tolerance && d(GreenOf(a), GreenOf(b)) <= tolerance &&
         d(BlueOf(a), BlueOf(b)) <= tolerance;
}

struct MatchPoint {
  int x = 0, y = 0;  // the top left corner of the match, in the frame
  bool operator==(const MatchPoint&) const = default;
};

// The first place in reading order (top to bottom, then left to right) where at least
// minMatchPercent % (50 to 100) of the needle's pixels are within tolerance of the frame's;
// nullopt when there is none or the needle does not fit in the frame.
std::optional<MatchPoint> FindImage(const Image& frame, const Image& needle, int tolerance, int minMatchPercent);

}  // namespace xs
