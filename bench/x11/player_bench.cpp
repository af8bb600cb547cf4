// The native player measured at the target: xingsuo-play plays into xs_xtarget, which stamps
// every event with the monotonic clock (shared by all processes here).
//   player_bench <xingsuo-play> <xs_xtarget> <work-folder> [rounds]
// 1. The gap between two key presses around a 100 ms delay row (50 gaps in one pass).
//    The same with the mouse watch on ("stopOnMouseMove"), whose waits wake to read the pointer.
// 2. F4 to stop: a loop holds the left button in a long delay; F4 goes out through XTEST; the
//    time until the target sees the button released and until the player has exited. The same
//    for SIGINT, and for a pointer move (XTEST) with the mouse watch on. Needs an X display.
//    Figures only.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "HostBench.h"
#include "x11/XBench.h"

namespace {

using xs::bench::NowMs;
using xs::bench::Record;
using xs::bench::Spawn;
using xs::bench::WaitFor;

void Macro(const std::string& path, const std::string& settings, const std::string& rows) {
  std::ofstream(path) << "{\"format\": \"xingsuo-macro\", \"version\": 1, \"name\": \"bench\", \"settings\": " << settings
                      << ", \"rows\": " << rows << "}\n";
}

struct Stats {
  double median, worst;
};
Stats Of(const std::vector<double>& v) {
  if (v.empty()) return {0, 0};
  return {xs::bench::Median(v), *std::max_element(v.begin(), v.end())};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: player_bench <xingsuo-play> <xs_xtarget> <work-folder> [rounds]\n");
    return 2;
  }
  const std::string play = argv[1], target = argv[2], work = argv[3];
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 10;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const std::string record = work + "/target.rec";
  const pid_t targetPid = xs::bench::StartTarget(target, record, work);
  if (targetPid < 0) return 1;

  // 1. Key, 100 ms delay, key, ... : every gap between two presses holds one delay row.
  std::string rows = "[";
  constexpr int kGaps = 50;
  for (int i = 0; i <= kGaps; ++i) {
    rows += std::string(i ? ", " : "") + "{\"kind\": \"keys\", \"codes\": [" + (i % 2 ? "66" : "65") + "]}";
    if (i < kGaps) rows += ", {\"kind\": \"delay\", \"ms\": 100}";
  }
  rows += "]";
  int status = 0;
  // Plain, and with the mouse watch, whose waits wake every 25 ms to read the pointer.
  for (const bool watched : {false, true}) {
    std::ofstream(record, std::ios::trunc).close();
    Macro(work + "/gaps.json",
          std::string("{\"mode\": \"count\", \"count\": 1, \"stopOnMouseMove\": ") + (watched ? "true" : "false") + "}",
          rows);
    const pid_t gapPlayer = Spawn({play, work + "/gaps.json"}, work + "/gaps.out");
    waitpid(gapPlayer, &status, 0);
    std::vector<double> presses;
    for (const auto& [t, e] : Record(record))
      if (e.rfind("KeyPress", 0) == 0) presses.push_back(t);
    std::vector<double> gapErrors;
    for (size_t i = 1; i < presses.size(); ++i) gapErrors.push_back(presses[i] - presses[i - 1] - 100.0);
    const Stats gap = Of(gapErrors);
    const char* how = watched ? ", watching the mouse" : "";
    std::printf("Gap between two key presses around a 100 ms delay row, at the target%s (%zu gaps):\n", how,
                gapErrors.size());
    std::printf("  gap minus 100 ms: median %.3f ms, worst %.3f ms (least %.3f ms)\n", gap.median, gap.worst,
                gapErrors.empty() ? 0.0 : *std::min_element(gapErrors.begin(), gapErrors.end()));
    std::printf("FIGURE|native|key-to-key gap around a 100 ms delay row%s, minus 100: median / worst|%.3f / %.3f|ms|\n",
                how, gap.median, gap.worst);
  }

  // 2. Stops.
  Macro(work + "/hold.json", "{\"mode\": \"loop\", \"loopIntervalMs\": 50}",
        "[{\"kind\": \"move\", \"x\": 200, \"y\": 200}, {\"kind\": \"click\", \"button\": \"left\", \"action\": \"down\"},"
        " {\"kind\": \"delay\", \"ms\": 60000}]");
  Macro(work + "/watch.json", "{\"mode\": \"loop\", \"loopIntervalMs\": 50, \"stopOnMouseMove\": true}",
        "[{\"kind\": \"move\", \"x\": 200, \"y\": 200}, {\"kind\": \"click\", \"button\": \"left\", \"action\": \"down\"},"
        " {\"kind\": \"delay\", \"ms\": 60000}]");
  const KeyCode f4 = XKeysymToKeycode(d, XK_F4);
  for (const char* how : {"F4", "SIGINT", "MOVE"}) {
    const bool move = std::string(how) == "MOVE";
    std::vector<double> toRelease, toExit;
    for (int r = 0; r < rounds; ++r) {
      std::ofstream(record, std::ios::trunc).close();
      const pid_t player = Spawn({play, work + (move ? "/watch.json" : "/hold.json")}, work + "/hold.out");
      if (WaitFor(record, "ButtonPress") < 0) {
        std::fprintf(stderr, "the loop did not press the button\n");
        kill(player, SIGKILL);
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * r % 100));
      const double sent = NowMs();
      if (std::string(how) == "F4") {
        XTestFakeKeyEvent(d, f4, True, CurrentTime);
        XTestFakeKeyEvent(d, f4, False, CurrentTime);
        XSync(d, False);
      } else if (move) {
        // The user takes the mouse: 100 px from where the run put it.
        XTestFakeMotionEvent(d, -1, 300, 200, CurrentTime);
        XSync(d, False);
      } else {
        kill(player, SIGINT);
      }
      waitpid(player, &status, 0);
      const double exited = NowMs();
      const double released = WaitFor(record, "ButtonRelease");
      toRelease.push_back(released - sent);
      toExit.push_back(exited - sent);
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code != (std::string(how) == "SIGINT" ? 130 : 3)) std::fprintf(stderr, "%s: exit code %d\n", how, code);
    }
    const Stats rel = Of(toRelease), ex = Of(toExit);
    std::printf("%s to stop (%d rounds, a button held in a 60 s delay): button released at the target after median "
                "%.2f ms, worst %.2f ms; player exited after median %.2f ms, worst %.2f ms\n",
                how, rounds, rel.median, rel.worst, ex.median, ex.worst);
    std::printf("FIGURE|native|%s to the release at the target: median / worst|%.2f / %.2f|ms|<= 50\n", how, rel.median,
                rel.worst);
    std::printf("FIGURE|native|%s to the player's exit: median / worst|%.2f / %.2f|ms|\n", how, ex.median, ex.worst);
  }
  kill(targetPid, SIGTERM);
  waitpid(targetPid, &status, 0);
  XCloseDisplay(d);
  return 0;
}
