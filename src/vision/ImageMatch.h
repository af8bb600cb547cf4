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

// The ways FindImage can search; each gives the same answer as the others. Scan tries every place
// in reading order and gives a place up at its first miss too many (well-spread pixels first);
// Vote lets each frame pixel count for the places where it matches one of the needle's rarest
// pixels in the frame and checks in full only the places with enough counts, which is far cheaper
// when a share below 100 % would keep Scan on each place for many pixels. Auto picks the cheaper
// from the frame's colours. Scan and Vote are named for tests and benchmarks.
enum class MatchMethod { Auto, Scan, Vote };
std::optional<MatchPoint> FindImageBy(const Image& frame, const Image& needle, int tolerance, int minMatchPercent,
                                      MatchMethod method);

}  // namespace xs
