#pragma once
// Reading the screen's pixels on Windows: the screen DC blitted into a 32-bit top-down DIB section
// that is kept between looks. Physical pixels, since the program is per-monitor DPI aware.
#include <windows.h>

#include "ports/ScreenReader.h"

namespace xs::win {

class Win32ScreenReader : public ScreenReader {
 public:
  Win32ScreenReader() = default;
  ~Win32ScreenReader() override;
  Win32ScreenReader(const Win32ScreenReader&) = delete;
  Win32ScreenReader& operator=(const Win32ScreenReader&) = delete;

  PixelRect VirtualScreen() override;
  bool Read(const PixelRect& r, Image& out) override;
  // Each row blitted from one screen DC (under wine getting and releasing it costs a third of a
  // one-row look).
  bool ReadRows(const PixelRect& r, int32_t step, Image& out) override;

 private:
  bool EnsureSurface(int width, int height);
  // The DIB's first width x height pixels into out.
  void CopyOut(int width, int height, Image& out) const;
  void DropSurface();
  void Fail(const wchar_t* what);

  HDC memory_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;  // what memory_ held before dib_
  const uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
  bool failing_ = false;  // a failure is reported once until a look succeeds again
};

}  // namespace xs::win
