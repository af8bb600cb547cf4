#pragma once
// What the mouse editor's capture key takes at the cursor: the point, its colour, and the block of
// pixels centred on it that an image wait looks for.
#include <cstdint>
#include <optional>

#include "ports/Pixels.h"
#include "ports/ScreenReader.h"

namespace xs {

// The block's side in pixels: 1 to 512 (the largest picture a wait takes), 48 unless the user
// says otherwise.
inline constexpr int32_t kCaptureSideDefault = 48;
inline constexpr int32_t kCaptureSideMax = 512;

// The width × height block centred on (x, y) (for an even side the point is right of or below
// the middle), cut to the screen; width and height 0 when none of it is on the screen.
PixelRect CaptureRect(const PixelRect& screen, int32_t x, int32_t y, int32_t width, int32_t height);

struct Capture {
  int32_t x = 0, y = 0;  // the point
  Rgb color = 0;         // its colour
  PixelRect rect;        // where the block was taken
  Image block;
};

// One read of the screen around the point. nullopt when the point is off the screen, a side is
// out of 1 to kCaptureSideMax, or the system refuses the read.
std::optional<Capture> CaptureAt(ScreenReader& screen, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace xs
