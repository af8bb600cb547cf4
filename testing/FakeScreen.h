#pragma once
// A screen of the test's own: a virtual screen (its corner may be negative), whose pixels the test
// paints, read as the port reads them; each read can cost virtual time, as a capture does.
#include <cstdint>
#include <functional>

#include "ports/Pixels.h"
#include "ports/ScreenReader.h"

namespace xs::testing {

class FakeScreen : public ScreenReader {
 public:
  // bounds: the virtual screen; filled with `fill`.
  explicit FakeScreen(PixelRect bounds = {0, 0, 1920, 1080}, Rgb fill = 0);

  PixelRect VirtualScreen() override { return bounds_; }
  bool Read(const PixelRect& r, Image& out) override;
  // One read, as one capture of the rows would be.
  bool ReadRows(const PixelRect& r, int32_t step, Image& out) override;

  // Paints a picture with its top left corner at a screen point (clipped to the screen).
  void Paint(int32_t x, int32_t y, const Image& picture);
  void Fill(Rgb colour);
  Rgb At(int32_t x, int32_t y) const { return pixels_.At(x - bounds_.x, y - bounds_.y); }

  int reads = 0;
  int64_t pixelsRead = 0;
  bool refuse = false;                  // every read fails, as a locked desktop's would
  std::function<void(int64_t pixels)> onRead;  // e.g. spends virtual time for the capture

 private:
  bool Copy(const PixelRect& r, Image& out) const;

  PixelRect bounds_;
  Image pixels_;
};

}  // namespace xs::testing
