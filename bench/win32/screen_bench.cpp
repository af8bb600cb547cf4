// The cost of one look at the screen through Win32ScreenReader: one pixel, 800×600 and the whole
// virtual screen, with the reader kept between looks (its DIB section stays, as during a wait) and
// with a new reader for every look (a DIB made and freed each time); then a picture wait's sparse
// look, one row in 32 of 800×600. Median and worst wall time.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Timing.h"
#include "Win32ScreenReader.h"

using namespace xs;
using namespace xs::bench;

namespace {

// This process's processor time (user and kernel) in ms. Under wine part of a look is spent in the
// X server, which this does not count.
double ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto ms = [](const FILETIME& f) {
    return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

}  // namespace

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
  for (const Size& size : sizes) {
    // The two ways take turns look by look, so that a busy moment of the shared machine falls on
    // both alike.
    auto kept = std::make_unique<win::Win32ScreenReader>();
    Image out;
    ok = kept->Read(size.r, out) && ok;  // the first look makes the DIB: not counted
    std::vector<double> ms[2];
    double cpu[2] = {0, 0};
    for (int i = 0; i < size.looks; ++i) {
      for (int way = 0; way < 2; ++way) {
        const double cpuStart = ProcessCpuMs(), start = NowMs();
        if (way == 0) {
          ok = kept->Read(size.r, out) && ok;
        } else {
          win::Win32ScreenReader fresh;
          ok = fresh.Read(size.r, out) && ok;
        }
        ms[way].push_back(NowMs() - start);
        cpu[way] += ProcessCpuMs() - cpuStart;
      }
    }
    for (int way = 0; way < 2; ++way) {
      const char* how = way == 0 ? "DIB kept" : "new DIB each look";
      std::printf("look, %-17s, %-12s (%dx%d): median %.3f ms, worst %.3f ms; our cpu %.3f ms a look (%d looks)\n", how,
                  size.name, out.width, out.height, Median(ms[way]), Max(ms[way]), cpu[way] / size.looks, size.looks);
      std::printf("FIGURE|screen|wine look, %s, %s (%dx%d): median / worst|%.3f / %.3f|ms|\n", how, size.name, out.width,
                  out.height, Median(ms[way]), Max(ms[way]));
    }
  }
  {
    // A picture wait's sparse look between thorough ones: 800x600 read as one row every 32 (the
    // height of the bench's picture), through one screen DC.
    win::Win32ScreenReader kept;
    const PixelRect region{screen.x, screen.y + 31, 800, 600 - 31};
    Image out;
    ok = kept.ReadRows(region, 32, out) && ok;
    const int looks = quick ? 100 : 500;
    std::vector<double> ms;
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < looks; ++i) {
      const double start = NowMs();
      ok = kept.ReadRows(region, 32, out) && ok;
      ms.push_back(NowMs() - start);
    }
    const double cpu = (ProcessCpuMs() - cpuStart) / looks;
    std::printf("look, DIB kept         , rows of 800x600 (%dx%d, one every 32): median %.3f ms, worst %.3f ms; our cpu %.3f ms a look (%d looks)\n",
                out.width, out.height, Median(ms), Max(ms), cpu, looks);
    std::printf("FIGURE|screen|wine look, DIB kept, 800x600 one row in 32 (%dx%d): median / worst|%.3f / %.3f|ms|\n", out.width,
                out.height, Median(ms), Max(ms));
  }
  if (!ok) std::printf("some looks were refused\n");
  return ok ? 0 : 1;
}
