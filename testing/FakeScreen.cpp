/*
 * Keeps the screen as one Image offset by the virtual screen's corner. Read and ReadRows both go
 * through Copy, which clips the asked rectangle to the screen, then count the reads and pixels and
 * pass the pixel count to onRead so a test can charge virtual time. Paint writes pictures in the
 * same screen coordinates and drops whatever falls outside.
 */
#include "FakeScreen.h"

#include <algorithm>

namespace xs::testing {

FakeScreen::FakeScreen(PixelRect bounds, Rgb fill) : bounds_(bounds), pixels_(bounds.width, bounds.height, fill) {}

bool FakeScreen::Read(const PixelRect& r, Image& out) {
  ++reads;
  // A rectangle that overlaps the screen only in part still succeeds with the clipped part, so out
  // may be smaller than r.
  if (refuse || !Copy(r, out)) return false;
  pixelsRead += int64_t{out.width} * out.height;
  if (onRead) onRead(int64_t{out.width} * out.height);
  return true;
}

bool FakeScreen::ReadRows(const PixelRect& r, int32_t step, Image& out) {
  ++reads;
  Image whole;
  // Unlike Read, a partly clipped rectangle fails here. With step 3 and 10 rows, (10 + 2) / 3 = 4
  // rows are kept: rows 0, 3, 6 and 9.
  if (refuse || step <= 0 || !Copy(r, whole) || !(whole.width == r.width && whole.height == r.height)) return false;
  out = Image(whole.width, (whole.height + step - 1) / step);
  for (int k = 0; k < out.height; ++k)
    for (int x = 0; x < out.width; ++x) out.At(x, k) = whole.At(x, k * step);
  pixelsRead += int64_t{out.width} * out.height;
  if (onRead) onRead(int64_t{out.width} * out.height);
  return true;
}

bool FakeScreen::Copy(const PixelRect& r, Image& out) const {
  // Edges are worked out in 64 bits so that x + width cannot overflow. For example, r {-50, 0,
  // 100, 10} on bounds {0, 0, 1920, 1080} gives left 0 and right 50, a 50-wide copy from column 0.
  const int64_t left = std::max<int64_t>(r.x, bounds_.x), top = std::max<int64_t>(r.y, bounds_.y);
  const int64_t right = std::min<int64_t>(int64_t{r.x} + r.width, int64_t{bounds_.x} + bounds_.width);
  const int64_t bottom = std::min<int64_t>(int64_t{r.y} + r.height, int64_t{bounds_.y} + bounds_.height);
  if (right <= left || bottom <= top) return false;
  out = Image(static_cast<int>(right - left), static_cast<int>(bottom - top));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.At(x, y) = pixels_.At(static_cast<int>(left - bounds_.x) + x, static_cast<int>(top - bounds_.y) + y);
  return true;
}

void FakeScreen::Paint(int32_t x, int32_t y, const Image& picture) {
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      const int64_t sx = int64_t{x} + px - bounds_.x, sy = int64_t{y} + py - bounds_.y;
      if (sx >= 0 && sy >= 0 && sx < pixels_.width && sy < pixels_.height)
        pixels_.At(static_cast<int>(sx), static_cast<int>(sy)) = picture.At(px, py);
    }
  }
}

void FakeScreen::Fill(Rgb colour) { std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), colour); }

}  // namespace xs::testing
