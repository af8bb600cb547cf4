#include "playback/WaitLook.h"

#include <algorithm>
#include <utility>

#include "vision/ImageMatch.h"

namespace xs {
namespace {

// The part of a that lies in b; nullopt when they do not meet. In 64 bits: edges may lie anywhere
// in 32.
std::optional<PixelRect> PartOf(const PixelRect& a, const PixelRect& b) {
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                   static_cast<int32_t>(bottom - top)};
}

}  // namespace

int64_t WaitLookGapMs(WaitKind kind, int64_t lookCostMs) {
  const int64_t factor = kind == WaitKind::Image ? 9 : 19;
  return std::max(kWaitLookGapMs, std::max<int64_t>(0, lookCostMs) * factor);
}

WaitLook::WaitLook(const WaitSpec& wait, Image picture, ScreenReader* screen, WindowSystem* windows)
    : wait_(wait), picture_(std::move(picture)), screen_(screen) {
  if (wait_.kind == WaitKind::Window && windows != nullptr) windows_.emplace(*windows, wait_.process, wait_.title);
}

WaitLook::Seen WaitLook::Look() {
  Seen seen;
  switch (wait_.kind) {
    case WaitKind::Window: {
      if (!windows_) return seen;
      const WaitedWindows::Found found = windows_->Look();
      seen.met = wait_.state == WaitState::Gone ? !found.any
                 : wait_.state == WaitState::Active ? found.foreground
                                                    : found.any;
      return seen;
    }
    case WaitKind::Color: {
      // A point the system will not read is neither the colour nor another.
      if (!screen_ || !screen_->Read(PixelRect{wait_.x, wait_.y, 1, 1}, frame_) || frame_.Empty()) return seen;
      const bool there = ColorWithin(frame_.At(0, 0), wait_.color, wait_.tolerance);
      seen.met = wait_.state == WaitState::Gone ? !there : there;
      return seen;
    }
    case WaitKind::Image: {
      if (!screen_ || picture_.Empty()) return seen;
      if (!area_) {
        const PixelRect screen = screen_->VirtualScreen();
        // The frame the reader gives is the part of the region on the screen: its corner is where
        // the frame's (0, 0) lies.
        area_ = PartOf(wait_.region ? *wait_.region : screen, screen);
        // A region wholly off the screen: nothing to look at, ever.
        if (!area_) area_ = PixelRect{};
      }
      if (area_->width <= 0 || !screen_->Read(*area_, frame_) || frame_.Empty()) return seen;
      const std::optional<MatchPoint> at = FindImage(frame_, picture_, wait_.tolerance, wait_.minMatch);
      if (wait_.state == WaitState::Gone) {
        seen.met = !at;
        return seen;
      }
      seen.met = at.has_value();
      if (at && wait_.moveTo) {
        seen.moveTo = ScreenPoint{static_cast<int32_t>(int64_t{area_->x} + at->x + picture_.width / 2),
                                  static_cast<int32_t>(int64_t{area_->y} + at->y + picture_.height / 2)};
      }
      return seen;
    }
  }
  return seen;
}

}  // namespace xs
