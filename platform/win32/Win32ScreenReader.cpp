// The screen's pixels on Windows: BitBlt from the screen DC (which spans the virtual screen, so
// monitors left of or above the primary one have negative coordinates) into a DIB section whose
// bits we read directly. The DIB and its DC stay between looks: a wait looks many times.
#include "Win32ScreenReader.h"

#include <cstdint>

#include "Failures.h"

namespace xs::win {

Win32ScreenReader::~Win32ScreenReader() { DropSurface(); }

PixelRect Win32ScreenReader::VirtualScreen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Win32ScreenReader::Read(const PixelRect& r, Image& out) {
  // Asked each time: a monitor may have come or gone since the last look (it costs no call to
  // another process).
  const PixelRect c = Intersect(r, VirtualScreen());
  if (c.width <= 0 || c.height <= 0) return false;
  if (!EnsureSurface(c.width, c.height)) return false;

  HDC screen = GetDC(nullptr);
  if (screen == nullptr) {
    Fail(L"GetDC(screen)");
    return false;
  }
  // CAPTUREBLT: layered windows (translucent ones, many pop-ups) are on the screen the user sees,
  // so they are in the look too.
  const BOOL copied = BitBlt(memory_, 0, 0, c.width, c.height, screen, c.x, c.y, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  if (!copied) {
    Fail(L"BitBlt(screen)");
    return false;
  }
  GdiFlush();  // the blit may still be queued in this thread's GDI batch
  CopyOut(c.width, c.height, out);
  failing_ = false;
  return true;
}

bool Win32ScreenReader::ReadRows(const PixelRect& r, int32_t step, Image& out) {
  if (step <= 0 || r.width <= 0 || r.height <= 0) return false;
  // Every row wholly on the screen: the part of r on it must be r itself.
  if (!(Intersect(r, VirtualScreen()) == r)) return false;
  const int rows = static_cast<int>((int64_t{r.height} + step - 1) / step);
  if (!EnsureSurface(r.width, rows)) return false;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) {
    Fail(L"GetDC(screen)");
    return false;
  }
  bool copied = true;
  for (int k = 0; k < rows && copied; ++k)
    copied = BitBlt(memory_, 0, k, r.width, 1, screen, r.x, static_cast<int>(r.y + int64_t{k} * step), SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  if (!copied) {
    Fail(L"BitBlt(screen)");
    return false;
  }
  GdiFlush();
  CopyOut(r.width, rows, out);
  failing_ = false;
  return true;
}

void Win32ScreenReader::CopyOut(int width, int height, Image& out) const {
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Top-down rows of width_ pixels, each 0xAARRGGBB in memory order B, G, R, A.
    const uint32_t* src = bits_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
    Rgb* dst = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int x = 0; x < width; ++x) dst[x] = src[x] & 0xFFFFFF;
  }
}

bool Win32ScreenReader::EnsureSurface(int width, int height) {
  // A DIB as large as the look or larger serves (the blit fills its top left corner).
  if (dib_ != nullptr && width <= width_ && height <= height_) return true;
  DropSurface();
  memory_ = CreateCompatibleDC(nullptr);
  if (memory_ == nullptr) {
    Fail(L"CreateCompatibleDC");
    return false;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows from the top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib_ == nullptr || bits == nullptr) {
    Fail(L"CreateDIBSection");
    DropSurface();
    return false;
  }
  previous_ = SelectObject(memory_, dib_);
  bits_ = static_cast<const uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void Win32ScreenReader::DropSurface() {
  if (memory_ != nullptr && previous_ != nullptr) SelectObject(memory_, previous_);
  if (dib_ != nullptr) DeleteObject(dib_);
  if (memory_ != nullptr) DeleteDC(memory_);
  memory_ = nullptr;
  dib_ = nullptr;
  previous_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

void Win32ScreenReader::Fail(const wchar_t* what) {
  // A wait looks every few milliseconds: one report per run of failures, not one per look.
  if (!failing_) ReportFailure(what);
  failing_ = true;
}

}  // namespace xs::win
