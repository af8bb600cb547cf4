// Watches one pixel of the X server's screen and prints the time at which it first has the given
// colour, as "<Unix ms> <CLOCK_MONOTONIC ms>" (three decimals each): when a change is really on the screen, which
// under wine may be later than the moment the painting program says it painted.
//   xs_pixelwatch X Y #RRGGBB TIMEOUT_MS
// Exits 0 when seen, 1 when the time ran out, 2 on a usage error or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
double UnixMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

int main(int argc, char** argv) {
  unsigned colour = 0;
  if (argc != 5 || std::sscanf(argv[3], "#%6x", &colour) != 1) {
    std::fprintf(stderr, "usage: xs_pixelwatch X Y #RRGGBB TIMEOUT_MS\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const double until = UnixMs() + std::atof(argv[4]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window root = DefaultRootWindow(display);
  // Looks every half millisecond: a 1x1 image is a round trip of a few tens of microseconds to a
  // local server, so the figure is at most about 0.6 ms late at a small cost to the machine.
  while (UnixMs() < until) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const double at = UnixMs();
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    if (image) {
      const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      if (pixel == colour) {
        std::printf("%.3f %.3f\n", at, static_cast<double>(mono.tv_sec) * 1e3 + static_cast<double>(mono.tv_nsec) / 1e6);
        XCloseDisplay(display);
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  XCloseDisplay(display);
  return 1;
}
