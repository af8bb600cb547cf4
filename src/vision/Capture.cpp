#include "vision/Capture.h"

#include <algorithm>

namespace xs {

PixelRect CaptureRect(const PixelRect& screen, int32_t x, int32_t y, int32_t width, int32_t height) {
  // 64 bits: a point near the edge of what 32 bits hold still gives its block.
  const int64_t left = int64_t{x} - width / 2, top = int64_t{y} - height / 2;
  const int64_t right = left + width, bottom = top + height;
  const int64_t cutLeft = std::max<int64_t>(left, screen.x), cutTop = std::max<int64_t>(top, screen.y);
  const int64_t cutRight = std::min<int64_t>(right, int64_t{screen.x} + screen.width);
  const int64_t cutBottom = std::min<int64_t>(bottom, int64_t{screen.y} + screen.height);
  if (cutRight <= cutLeft || cutBottom <= cutTop) return {};
  return {static_cast<int32_t>(cutLeft), static_cast<int32_t>(cutTop), static_cast<int32_t>(cutRight - cutLeft),
          static_cast<int32_t>(cutBottom - cutTop)};
}

std::optional<Capture> CaptureAt(ScreenReader& screen, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kCaptureSideMax || height > kCaptureSideMax) return std::nullopt;
  const PixelRect bounds = screen.VirtualScreen();
  if (Intersect({x, y, 1, 1}, bounds).width == 0) return std::nullopt;
  Capture c;
  c.x = x;
  c.y = y;
  c.rect = CaptureRect(bounds, x, y, width, height);
  // The block holds the point (each side is at least 1 and the point is on the screen): one read
  // gives both.
  if (!screen.Read(c.rect, c.block) || c.block.width != c.rect.width || c.block.height != c.rect.height)
    return std::nullopt;
  c.color = c.block.At(x - c.rect.x, y - c.rect.y);
  return c;
}

}  // namespace xs
