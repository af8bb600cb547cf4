// The cost of one look at the screen through Win32ScreenReader: one pixel, 800×600 and the whole
// virtual screen, with the reader kept between looks (its DIB section stays, as during a wait) and
// with a new reader for every look (a DIB made and freed each time). Median and worst wall time.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Timing.h"
#include "Win32ScreenReader.h"

using namespace xs;
using namespace xs::bench;

int wmain(int argc, wchar_t** argv) {
  const bool quick = argc > 1 && std::wstring(argv[1]) == L"--quick";
  // Physical pixels, as the program sees them (its manifest says the same).
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  win::Win32ScreenReader probe;
  const PixelRect screen = probe.VirtualScreen();
  struct Size {
    const char* name;
    PixelRect r;
    int looks;
  };
  const Size sizes[] = {
      {"1 pixel", {screen.x + screen.width / 2, screen.y + screen.height / 2, 1, 1}, quick ? 100 : 1000},
      {"800x600", {screen.x, screen.y, 800, 600}, quick ? 30 : 200},
      {"whole screen", screen, quick ? 20 : 100},
  };
  bool ok = true;
  for (const bool kept : {true, false}) {
    for (const Size& size : sizes) {
      auto reader = std::make_unique<win::Win32ScreenReader>();
      Image out;
      ok = reader->Read(size.r, out) && ok;  // the first look makes the DIB: not counted
      std::vector<double> ms;
      for (int i = 0; i < size.looks; ++i) {
        const double start = NowMs();
        if (!kept) reader = std::make_unique<win::Win32ScreenReader>();
        ok = reader->Read(size.r, out) && ok;
        ms.push_back(NowMs() - start);
      }
      const char* how = kept ? "DIB kept" : "new DIB each look";
      std::printf("look, %-17s, %-12s (%dx%d): median %.3f ms, worst %.3f ms (%d looks)\n", how, size.name, out.width,
                  out.height, Median(ms), Max(ms), size.looks);
      std::printf("FIGURE|screen|wine look, %s, %s (%dx%d): median / worst|%.3f / %.3f|ms|\n", how, size.name, out.width,
                  out.height, Median(ms), Max(ms));
    }
  }
  if (!ok) std::printf("some looks were refused\n");
  return ok ? 0 : 1;
}
