// The Win32 screen reader against the real system: windows of this test painted a known colour
// are read back from the screen. What a window paints reaches the screen a moment later (under
// wine through the X server), so every expectation looks again in a bounded pump loop with a
// generous limit; the limit only ends a wait for something that never comes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "Handles.h"
#include "MessagePump.h"
#include "Win32ScreenReader.h"

namespace xs::win {
namespace {

constexpr wchar_t kClass[] = L"XsScreenReaderTest";

// A top-most frameless window filled with one colour on every paint.
class PaintedWindow {
 public:
  PaintedWindow(RECT at, Rgb colour) : colour_(colour) {
    static const bool registered = [] {
      WNDCLASSEXW wc = {};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kClass;
      return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"screen reader test", WS_POPUP | WS_VISIBLE,
                                at.left, at.top, at.right - at.left, at.bottom - at.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this));
    EXPECT_NE(hwnd_.get(), nullptr);
    UpdateWindow(hwnd_.get());
  }
  void Repaint(Rgb colour) {
    colour_ = colour;
    InvalidateRect(hwnd_.get(), nullptr, FALSE);
    UpdateWindow(hwnd_.get());
  }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE)
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<PaintedWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (m == WM_ERASEBKGND) return 1;
    if (m == WM_PAINT && self != nullptr) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      HBRUSH brush = CreateSolidBrush(RGB(RedOf(self->colour_), GreenOf(self->colour_), BlueOf(self->colour_)));
      RECT all;
      GetClientRect(w, &all);
      FillRect(dc, &all, brush);
      DeleteObject(brush);
      EndPaint(w, &ps);
      return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
  }
  Rgb colour_;
  UniqueWindow hwnd_;
};

// Every pixel of out in (x, y, w, h) of out's own coordinates has the colour.
::testing::AssertionResult AllOf(const Image& out, int x, int y, int w, int h, Rgb colour) {
  if (out.width < x + w || out.height < y + h)
    return ::testing::AssertionFailure() << "the look is " << out.width << "x" << out.height;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (out.At(xx, yy) != colour)
        return ::testing::AssertionFailure() << "pixel " << xx << "," << yy << " is " << std::hex << out.At(xx, yy)
                                             << ", not " << colour;
  return ::testing::AssertionSuccess();
}

// Looks at r until the look passes `check` (pumping messages in between, at most 10 s); the last
// check's result.
::testing::AssertionResult LookUntil(Win32ScreenReader& reader, const PixelRect& r, Image& out,
                                     const std::function<::testing::AssertionResult(const Image&)>& check) {
  const ULONGLONG end = GetTickCount64() + 10000;
  for (;;) {
    PumpPending();
    if (!reader.Read(r, out)) return ::testing::AssertionFailure() << "the look was refused";
    ::testing::AssertionResult result = check(out);
    if (result || GetTickCount64() > end) return result;
    MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

TEST(ScreenReaderTest, VirtualScreenHoldsThePrimaryMonitor) {
  Win32ScreenReader reader;
  const PixelRect v = reader.VirtualScreen();
  EXPECT_LE(v.x, 0);
  EXPECT_LE(v.y, 0);
  EXPECT_GE(v.x + v.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GE(v.y + v.height, GetSystemMetrics(SM_CYSCREEN));
}

TEST(ScreenReaderTest, ReadsAPaintedWindowBackPixelForPixel) {
  Win32ScreenReader reader;
  // Colours whose channels all differ, so that a swapped pair or a lost channel shows.
  PaintedWindow window({200, 150, 264, 198}, 0x12AB34);
  for (const Rgb colour : {Rgb{0x12AB34}, Rgb{0xFE0102}, Rgb{0x0180FF}}) {
    window.Repaint(colour);
    Image out;
    EXPECT_TRUE(LookUntil(reader, {200, 150, 64, 48}, out, [&](const Image& o) { return AllOf(o, 0, 0, 64, 48, colour); }));
    EXPECT_EQ(out.width, 64);
    EXPECT_EQ(out.height, 48);
  }
}

TEST(ScreenReaderTest, ARectangleOverAWindowsEdgeSeesBothSides) {
  Win32ScreenReader reader;
  PaintedWindow outer({280, 280, 340, 340}, 0xCC6633);
  PaintedWindow inner({300, 300, 320, 320}, 0x3366CC);  // created last: on top
  Image out;
  EXPECT_TRUE(LookUntil(reader, {290, 295, 40, 10}, out, [](const Image& o) {
    if (auto r = AllOf(o, 0, 0, 10, 5, 0xCC6633); !r) return r;  // above and left of the inner window
    if (auto r = AllOf(o, 10, 5, 20, 5, 0x3366CC); !r) return r;  // the inner window
    return AllOf(o, 30, 5, 10, 5, 0xCC6633);                      // right of it
  }));
}

TEST(ScreenReaderTest, OnlyThePartOnTheScreenIsRead) {
  Win32ScreenReader reader;
  const PixelRect v = reader.VirtualScreen();
  const int right = v.x + v.width, bottom = v.y + v.height;
  PaintedWindow topLeft({v.x, v.y, v.x + 30, v.y + 30}, 0x204060);
  PaintedWindow bottomRight({right - 30, bottom - 30, right, bottom}, 0x604020);
  struct Row {
    const char* name;
    PixelRect r;
    int width, height;
    Rgb colour;
  };
  const Row rows[] = {
      {"over the top left corner", {v.x - 10, v.y - 20, 30, 40}, 20, 20, 0x204060},
      {"over the bottom right corner", {right - 10, bottom - 5, 100, 100}, 10, 5, 0x604020},
      {"one pixel in the corner", {right - 1, bottom - 1, 1, 1}, 1, 1, 0x604020},
  };
  for (const Row& row : rows) {
    Image out;
    EXPECT_TRUE(LookUntil(reader, row.r, out, [&](const Image& o) {
      if (o.width != row.width || o.height != row.height)
        return ::testing::AssertionFailure() << "the look is " << o.width << "x" << o.height;
      return AllOf(o, 0, 0, row.width, row.height, row.colour);
    })) << row.name;
  }
  for (const PixelRect off : {PixelRect{v.x - 50, v.y, 50, 10}, PixelRect{v.x, bottom, 10, 10}, PixelRect{v.x + 5, v.y + 5, 0, 5}}) {
    Image out;
    EXPECT_FALSE(reader.Read(off, out)) << off.x << "," << off.y << " " << off.width << "x" << off.height;
  }
}

// Looks of changing sizes one after the other, as a wait does: the surface kept between looks
// (larger than a small look) must never hand back an earlier look's pixels or rows of another
// width.
TEST(ScreenReaderTest, RepeatedLooksOfChangingSizesSeeTheScreenAsItIsNow) {
  Win32ScreenReader reader;
  PaintedWindow window({400, 100, 520, 190}, 0x112233);
  const PixelRect sizes[] = {{400, 100, 1, 1}, {400, 100, 120, 90}, {410, 110, 7, 3}, {400, 100, 120, 90}, {401, 101, 3, 80}};
  const Rgb colours[] = {0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    window.Repaint(colours[i]);
    Image out;
    EXPECT_TRUE(LookUntil(reader, sizes[i], out, [&](const Image& o) {
      if (o.width != sizes[i].width || o.height != sizes[i].height)
        return ::testing::AssertionFailure() << "the look is " << o.width << "x" << o.height;
      return AllOf(o, 0, 0, o.width, o.height, colours[i]);
    })) << "look " << i;
  }
}

}  // namespace
}  // namespace xs::win
