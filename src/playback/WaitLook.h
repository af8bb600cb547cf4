#pragma once
// One look at the screen or at the windows for a wait row, and how long to wait before the next.
#include <cstdint>
#include <optional>

#include "operations/WaitRows.h"
#include "placement/WaitedWindows.h"
#include "ports/InputBackend.h"
#include "ports/Pixels.h"
#include "ports/ScreenReader.h"
#include "ports/WindowSystem.h"

namespace xs {

// The looking rate. A look at one pixel or at the window list costs well under a millisecond, so
// kWaitLookGapMs between looks notices a change 5 ms after it on average (the click that follows
// lands within a frame of it) at a few per cent of a core. A costlier look (a picture in a large
// region: a capture and a search) is followed by a gap of 19 times its own cost for a colour or a
// window (at most 5 % of a core) and 9 times for a picture (at most 10 %), on any machine. Costs
// are read on a clock of whole ms: a look of 0.3 ms reads 0 ms seven times in ten and 1 ms three
// times, so the gaps follow the cost on average.
inline constexpr int64_t kWaitLookGapMs = 10;
int64_t WaitLookGapMs(WaitKind kind, int64_t lookCostMs);

class WaitLook {
 public:
  // picture: an image wait's, decoded (empty: it has none that reads, and the wait is never met).
  // screen, windows: nullptr where the platform gives none; a colour or image wait (a window wait)
  // then can never be met and runs out.
  WaitLook(const WaitSpec& wait, Image picture, ScreenReader* screen, WindowSystem* windows);

  struct Seen {
    bool met = false;
    // An image wait with "找到后移动鼠标到图像中心" that found its picture: the centre of the
    // first match in reading order, in screen pixels.
    std::optional<ScreenPoint> moveTo;
  };
  Seen Look();

 private:
  WaitSpec wait_;
  Image picture_;
  ScreenReader* screen_;
  std::optional<WaitedWindows> windows_;
  std::optional<PixelRect> area_;  // the region on the screen, found at the first look
  Image frame_;                    // kept from look to look: no allocation per look
};

}  // namespace xs
