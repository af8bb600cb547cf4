// The cost of one look of a "等待窗口" row on X11: the window list, each window's map state,
// process and title, with N windows of a second client on the display. Sets the looking rate's
// floor: a look must cost well under the 10 ms between looks.
//   window_look_bench [--quick]      on the display DISPLAY names
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "X11Connection.h"
#include "X11WindowSystem.h"
#include "XBench.h"
#include "placement/WaitedWindows.h"

namespace {

// Processor time of this whole process in ms; only the difference across the timed looks is used,
// giving the CPU per look.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int looks = quick ? 100 : 1000;
  std::string error;
  auto connection = xs::x11::X11Connection::Open(error, false);
  if (!connection) {
    std::fprintf(stderr, "window_look_bench: %s\n", error.c_str());
    return 1;
  }
  xs::x11::X11WindowSystem windows(*connection);
  // The windows made below carry this process's id in _NET_WM_PID, so the cases that wait for
  // `self` can match them.
  const std::string self = xs::x11::ProcessNameOf("/proc", static_cast<uint32_t>(getpid()));

  // A second client on its own connection, so the windows belong to another client than the one
  // that looks through `windows`.
  Display* d = XOpenDisplay(nullptr);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  std::vector<Window> made;
  int shown = 0;
  // `shown` carries over: the first pass makes one window, the second adds 29 more to reach 30.
  for (const int n : {1, 30}) {
    while (shown < n) {
      // Each window is offset 10 px from the last: window 0 at 0,0, window 29 at 290,290.
      const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10 * shown, 10 * shown, 100, 100, 0, 0, 0);
      XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
      const std::string title = "窗口 " + std::to_string(shown);
      XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
      XMapWindow(d, w);
      made.push_back(w);
      ++shown;
    }
    // Makes the server create, name and map every window before the first look.
    XSync(d, False);
    struct Case {
      const char* name;
      std::string process, title;
    };
    // A title that one window has (at 30 windows, "窗口 29"), a title that no window has, and a
    // process that owns no window.
    const Case cases[] = {{"the last window's title", self, "窗口 " + std::to_string(n - 1)},
                          {"a title none has", self, "no such title"},
                          {"a process not running", "no-such-program", ""}};
    for (const Case& c : cases) {
      xs::WaitedWindows waited(windows, c.process, c.title);
      // Five looks that are not timed, so the figures start after the first ones.
      for (int i = 0; i < 5; ++i) waited.Look();
      std::vector<double> each;
      each.reserve(static_cast<size_t>(looks));
      const double cpu0 = CpuMs();
      for (int i = 0; i < looks; ++i) {
        const double t0 = xs::bench::NowMs();
        waited.Look();
        each.push_back(xs::bench::NowMs() - t0);
      }
      const double cpu = (CpuMs() - cpu0) / looks;
      std::sort(each.begin(), each.end());
      // Sorted, so each.size() / 2 is the median (element 500 of 1000 looks) and back() is the
      // worst.
      std::printf("FIGURE|native|window wait, one look, %d windows, %s: median / worst|%.3f / %.3f|ms|well under 10\n", n,
                  c.name, each[each.size() / 2], each.back());
      std::printf("FIGURE|native|window wait, one look, %d windows, %s: CPU of this process|%.3f|ms|\n", n, c.name,
                  cpu);
    }
  }
  for (const Window w : made) XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}
