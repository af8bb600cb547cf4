// The native player's waits: X11EventLoop::WaitUntil (poll on the X connection and the signal
// pipe, then clock_nanosleep to the absolute deadline) for 1, 10, 100 and 1000 ms, with the CPU
// it takes. Two errors per wait: the wake-up against its deadline (what the loop controls), and
// the length of the wait against the milliseconds asked (what a delay row gets: the port's clock
// counts whole milliseconds, so a wait begun inside a millisecond ends at that millisecond's
// deadline). Then 1,000 delays as a pass makes them (InputSynth::Pause, whose timeline reads the
// clock to the microsecond) of 1 to 20 ms, begun anywhere inside a millisecond: the earliest end
// against the time asked must never be negative. Needs an X display. Figures only.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HostBench.h"
#include "SignalPipe.h"
#include "X11InputBackend.h"
#include "playback/InputSynth.h"
#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11HotKeys.h"

namespace {

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

double Worst(const std::vector<double>& v) {
  double w = 0;
  for (const double x : v) w = std::max(w, std::abs(x));
  return w;
}
double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  std::string error;
  auto connection = xs::x11::X11Connection::Open(error);
  if (!connection) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  xs::x11::SignalPipe signals;
  xs::x11::X11HotKeys hotKeys(*connection);
  xs::x11::X11EventLoop loop(*connection, hotKeys, signals);

  struct Row {
    int ms, rounds;
  };
  const Row rows[] = {{1, quick ? 100 : 500}, {10, quick ? 50 : 200}, {100, quick ? 10 : 50}, {1000, quick ? 3 : 10}};
  std::printf("X11EventLoop::WaitUntil, error in ms (median / worst of N); CPU as %% of one core during the waits\n");
  std::printf("| asked ms | N   | wake-up after deadline | length minus asked: median (least .. most) | CPU %%  |\n");
  std::printf("|----------|-----|------------------------|--------------------------------------------|--------|\n");
  for (const Row& r : rows) {
    std::vector<double> wake, length;
    const double cpu0 = CpuMs();
    const int64_t wall0 = xs::x11::MonotonicNs();
    for (int i = 0; i < r.rounds; ++i) {
      const int64_t start = xs::x11::MonotonicNs();
      const int64_t deadline = loop.NowMs() + r.ms;
      loop.WaitUntil(deadline, nullptr);
      const int64_t end = xs::x11::MonotonicNs();
      wake.push_back((end - deadline * 1'000'000) / 1e6);
      length.push_back((end - start) / 1e6 - r.ms);
    }
    const double wallMs = (xs::x11::MonotonicNs() - wall0) / 1e6;
    const double cpu = (CpuMs() - cpu0) / wallMs * 100.0;
    std::printf("| %8d | %3d | %9.3f / %-10.3f | %8.3f (%.3f .. %.3f)%*s | %6.2f |\n", r.ms, r.rounds, xs::bench::Median(wake),
                Worst(wake), xs::bench::Median(length), Least(length), Most(length), 17, "", cpu);
    std::printf("FIGURE|native|%d ms wait: wake-up after deadline, median / worst|%.3f / %.3f|ms|median <= 0.2, worst <= 1\n",
                r.ms, xs::bench::Median(wake), Worst(wake));
    std::printf("FIGURE|native|%d ms wait: length minus asked, median (least .. most)|%.3f (%.3f .. %.3f)|ms|\n", r.ms,
                xs::bench::Median(length), Least(length), Most(length));
    std::printf("FIGURE|native|%d ms waits: CPU|%.2f|%% core|~0\n", r.ms, cpu);
  }

  xs::x11::X11InputBackend input(*connection);
  xs::InputSynth synth(input, loop);
  std::vector<double> early;
  uint32_t seed = 12345;
  const int pauses = quick ? 200 : 1000;
  for (int i = 0; i < pauses; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double ms = 1 + (seed >> 8) % 19000 / 1000.0;
    // Start somewhere inside a millisecond, as a row after input does.
    const int64_t startNs = xs::x11::MonotonicNs() + static_cast<int64_t>(seed % 1000) * 1000;
    while (xs::x11::MonotonicNs() < startNs) {
    }
    const int64_t start = xs::x11::MonotonicNs();
    synth.RestartTimeline();
    synth.Pause(ms, nullptr);
    early.push_back((xs::x11::MonotonicNs() - start) / 1e6 - ms);
  }
  std::printf("InputSynth::Pause of 1..20 ms begun anywhere in a millisecond, %d pauses: length minus asked, "
              "least %.3f ms, median %.3f ms, most %.3f ms\n", pauses, Least(early), xs::bench::Median(early), Most(early));
  std::printf("FIGURE|native|%d delays: earliest end against the time asked (least, median)|%.3f, %.3f|ms|never < 0\n",
              pauses, Least(early), xs::bench::Median(early));
  return 0;
}
