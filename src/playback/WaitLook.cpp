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

LookPace::LookPace(WaitKind kind, bool sparseLooks, std::function<std::optional<int64_t>()> cpu)
    : kind_(kind), sparse_(sparseLooks), cpu_(std::move(cpu)) {}

void LookPace::ReadCpu(int64_t nowUs) {
  if (!cpu_ || (last_ && nowUs - last_->atUs < kCpuReadingMs * 1000)) return;
  const std::optional<int64_t> cpu = cpu_();
  if (!cpu || (last_ && *cpu < last_->cpuUs)) {
    // A clock that stops telling or runs back is not one to pace by: wall time from now on.
    cpu_ = nullptr;
    perMille_ = 1000;
    return;
  }
  previous_ = last_;
  last_ = Reading{nowUs, *cpu, lookingUs_};
  if (!base_) base_ = last_;
  // The window moves on by whole readings, so that it always spans at least its length less one
  // reading's gap.
  if (previous_ && last_->atUs - base_->atUs > kCpuWindowMs * 1000) base_ = previous_;
  const int64_t looking = last_->lookingUs - base_->lookingUs;
  if (looking > 0) perMille_ = std::clamp<int64_t>((last_->cpuUs - base_->cpuUs) * 1000 / looking, 0, 1000);
}

int64_t LookPace::NextLookUs(int64_t startUs, int64_t endUs, bool thorough) {
  const int64_t wallUs = std::max<int64_t>(0, endUs - startUs);
  lookingUs_ += wallUs;
  ReadCpu(endUs);
  const int64_t costUs = wallUs * perMille_ / 1000;
  int64_t& meanUs = thorough ? meanThoroughUs_ : meanSparseUs_;
  meanUs = meanUs < 0 ? wallUs : meanUs + (wallUs - meanUs) / kLookAverageOf;
  // What the gaps follow; the costs of single looks only compare the two kinds below.
  const int64_t paceUs = meanUs * perMille_ / 1000;
  const auto gapUs = [](int64_t factor, int64_t cost) { return std::max(kWaitLookGapMs * 1000, cost * factor); };
  if (!sparse_) return endUs + gapUs(kind_ == WaitKind::Image ? 9 : 19, paceUs);
  if (thorough) {
    thoroughCostUs_ = costUs;
    thoroughDueUs_ = endUs + gapUs(34, paceUs);
    // The sparse looks go on from here, as after one of their own.
    sparseDueUs_ = std::max(sparseDueUs_, endUs + kWaitLookGapMs * 1000);
  } else if ((cheapestSparseUs_ = std::min(cheapestSparseUs_, costUs)) * 4 >= thoroughCostUs_) {
    // No saving (a screen whose every read costs the same, whatever its size): thorough looks
    // alone from now on, the next when it is due at the share it had. The cheapest sparse
    // look is the one compared: one that the machine held up says nothing.
    sparse_ = false;
    return std::max(endUs + gapUs(9, paceUs), thoroughDueUs_);
  } else {
    sparseDueUs_ = endUs + gapUs(15, paceUs);
  }
  return std::max(endUs + kWaitLookGapMs * 1000, std::min(thoroughDueUs_, sparseDueUs_));
}

WaitLook::WaitLook(const WaitSpec& wait, Image picture, ScreenReader* screen, WindowSystem* windows)
    : wait_(wait), picture_(std::move(picture)), screen_(screen) {
  if (wait_.kind == WaitKind::Window && windows != nullptr) windows_.emplace(*windows, wait_.process, wait_.title);
  if (wait_.kind == WaitKind::Image && screen_ && !picture_.Empty()) {
    const PixelRect whole = screen_->VirtualScreen();
    // The frame the reader gives is the part of the region on the screen: its corner is where
    // the frame's (0, 0) lies. A region wholly off the screen has nothing to look at, ever.
    area_ = PartOf(wait_.region ? *wait_.region : whole, whole).value_or(PixelRect{});
    sparse_ = wait_.state == WaitState::Appears && area_->width >= picture_.width && SparseRows() >= 2;
  }
}

WaitLook::Seen WaitLook::Look(bool thorough) {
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
      if (!area_ || area_->width <= 0) return seen;
      if (sparse_ && !thorough && rowsKnown_) return SparseLook();
      if (!screen_->Read(*area_, frame_) || frame_.Empty()) {
        rowsKnown_ = false;
        return seen;
      }
      if (sparse_) {
        // What the sparse looks compare with until the next thorough one.
        const int rows = SparseRows();
        rows_ = Image(frame_.width, rows);
        for (int k = 0; k < rows && SparseRowAt(k) < frame_.height; ++k)
          std::copy_n(&frame_.pixels[static_cast<size_t>(SparseRowAt(k)) * static_cast<size_t>(frame_.width)],
                      frame_.width, &rows_.pixels[static_cast<size_t>(k) * static_cast<size_t>(frame_.width)]);
        rowsKnown_ = frame_.width == area_->width && frame_.height == area_->height;
      }
      seen = Search(frame_, area_->x, area_->y);
      if (wait_.state == WaitState::Gone) seen = Seen{!seen.met, std::nullopt, true};
      return seen;
    }
  }
  return seen;
}

WaitLook::Seen WaitLook::Search(const Image& frame, int32_t left, int32_t top) const {
  Seen seen;
  const std::optional<MatchPoint> at = FindImage(frame, picture_, wait_.tolerance, wait_.minMatch);
  seen.met = at.has_value();
  if (at && wait_.moveTo) {
    seen.moveTo = ScreenPoint{static_cast<int32_t>(int64_t{left} + at->x + picture_.width / 2),
                              static_cast<int32_t>(int64_t{top} + at->y + picture_.height / 2)};
  }
  return seen;
}

WaitLook::Seen WaitLook::SparseLook() {
  Seen seen;
  seen.thorough = false;
  const PixelRect& a = *area_;
  const int32_t h = picture_.height;
  if (!screen_->ReadRows(PixelRect{a.x, a.y + h - 1, a.width, a.height - (h - 1)}, h, latest_) ||
      !(latest_.width == rows_.width && latest_.height == rows_.height)) {
    // Refused, or the screen changed under the region: the next look is a thorough one.
    rowsKnown_ = false;
    return seen;
  }
  // The changed part of the sparse rows: its first and last row, its leftmost and rightmost pixel.
  int firstRow = -1, lastRow = -1, left = a.width, right = -1;
  for (int k = 0; k < rows_.height; ++k) {
    const Rgb* now = &latest_.pixels[static_cast<size_t>(k) * static_cast<size_t>(a.width)];
    const Rgb* before = &rows_.pixels[static_cast<size_t>(k) * static_cast<size_t>(a.width)];
    int from = 0, to = a.width - 1;
    while (from < a.width && now[from] == before[from]) ++from;
    if (from == a.width) continue;
    while (now[to] == before[to]) --to;
    if (firstRow < 0) firstRow = k;
    lastRow = k;
    left = std::min(left, from);
    right = std::max(right, to);
  }
  if (firstRow < 0) return seen;
  std::swap(rows_, latest_);
  // Every place of the picture that holds a changed pixel of a sparse row lies in this band.
  const int32_t top = std::max(0, SparseRowAt(firstRow) - h + 1);
  const int32_t bottom = std::min(a.height - 1, SparseRowAt(lastRow) + h - 1);
  const int32_t x0 = std::max(0, left - picture_.width + 1), x1 = std::min(a.width - 1, right + picture_.width - 1);
  const PixelRect band{a.x + x0, a.y + top, x1 - x0 + 1, bottom - top + 1};
  if (!screen_->Read(band, band_) || !(band_.width == band.width && band_.height == band.height)) {
    rowsKnown_ = false;
    return seen;
  }
  const Seen found = Search(band_, band.x, band.y);
  seen.met = found.met;
  seen.moveTo = found.moveTo;
  return seen;
}

}  // namespace xs
