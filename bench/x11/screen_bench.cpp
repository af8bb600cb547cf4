// The cost of one look at the screen through X11ScreenReader on the display in DISPLAY: one pixel,
// 800×600 and the whole screen, through MIT-SHM and through plain XGetImage. Median and worst of
// many looks, wall time (the X server's work is part of a look) and this process's processor time.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "X11Connection.h"
#include "X11ScreenReader.h"

using namespace xs;
using namespace xs::x11;

namespace {

double NowMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  std::string error;
  auto connection = X11Connection::Open(error, false);
  if (!connection) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  struct Way {
    const char* name;
    X11ScreenReader::Transfer transfer;
  };
  const Way ways[] = {{"MIT-SHM", X11ScreenReader::Transfer::Auto}, {"XGetImage", X11ScreenReader::Transfer::Plain}};
  bool ok = true;
  for (const Way& way : ways) {
    X11ScreenReader reader(*connection, way.transfer);
    const PixelRect screen = reader.VirtualScreen();
    struct Size {
      const char* name;
      PixelRect r;
      int looks;
    };
    const Size sizes[] = {
        {"1 pixel", {screen.width / 2, screen.height / 2, 1, 1}, quick ? 100 : 1000},
        {"800x600", {0, 0, 800, 600}, quick ? 30 : 200},
        {"whole screen", screen, quick ? 20 : 100},
    };
    for (const Size& size : sizes) {
      Image out;
      if (!reader.Read(size.r, out)) {  // the first look sets the segment up: not counted
        std::printf("%s: the look at %s was refused\n", way.name, size.name);
        ok = false;
        continue;
      }
      std::vector<double> wall, cpu;
      for (int i = 0; i < size.looks; ++i) {
        const double w0 = NowMs(CLOCK_MONOTONIC), c0 = NowMs(CLOCK_PROCESS_CPUTIME_ID);
        ok = reader.Read(size.r, out) && ok;
        cpu.push_back(NowMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
        wall.push_back(NowMs(CLOCK_MONOTONIC) - w0);
      }
      const double worst = *std::max_element(wall.begin(), wall.end());
      std::printf("look, %-9s, %-12s (%dx%d): wall median %.3f ms, worst %.3f ms; our cpu median %.3f ms (%d looks%s)\n",
                  way.name, size.name, out.width, out.height, Median(wall), worst, Median(cpu), size.looks,
                  reader.SharesMemory() ? ", shared memory" : "");
      std::printf("FIGURE|screen|X11 look, %s, %s (%dx%d): median / worst|%.3f / %.3f|ms|\n", way.name, size.name,
                  out.width, out.height, Median(wall), worst);
    }
  }
  return ok ? 0 : 1;
}
