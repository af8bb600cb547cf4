// A jump loop without a delay ("A: key; jump A 0") and how soon a stop ends it: F4 is queued as
// the user's key would be, and the time from queueing it to the run's end is what the pass itself
// adds (a row's input and the pass's turn of the event loop). Also the loop's rows per second, and
// a loop of 100 keys round one jump. Prints figures; never passes or fails on time.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FlowSketch.h"
#include "HostBench.h"
#include "PlaybackRig.h"

namespace {

using xs::bench::Clock;
using xs::bench::Median;
using xs::bench::MsSince;

constexpr int kKeys = 2000;

struct Sample {
  double stopMs = 0;
  double keysPerSecond = 0;
};

using Macros = std::map<std::string, std::vector<std::string>>;

Sample RunOnce(const std::vector<std::string>& sketch, const Macros& macros, int keysBeforeStop) {
  xs::testing::SketchCalls calls;
  calls.macros = macros;
  xs::testing::PlaybackRig rig{xs::testing::PlaybackRig::WithStore::No};
  rig.pass.SetMacroCalls(&calls, [] { return std::string("top"); });
  for (const auto& s : sketch) {
    const xs::StoredOperation r = xs::testing::SketchRow(s);
    rig.list.AppendOperation(r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay, 0, r.label);
  }
  rig.Counted("1");
  int keys = 0;
  Clock::time_point posted;
  const Clock::time_point begun = Clock::now();
  double loopMs = 0;
  rig.input.afterCall = [&] {
    if (++keys != keysBeforeStop) return;
    loopMs = MsSince(begun);
    posted = Clock::now();
    rig.loop.Post([&] { rig.F4(); });
  };
  rig.F3();
  Sample s;
  s.stopMs = MsSince(posted);
  s.keysPerSecond = keysBeforeStop / (loopMs / 1000.0);
  return s;
}

void Report(const char* name, const std::vector<std::string>& sketch, const Macros& macros = {}) {
  std::vector<double> stops, rates;
  for (int i = 0; i < 11; ++i) {
    const Sample s = RunOnce(sketch, macros, kKeys);
    stops.push_back(s.stopMs);
    rates.push_back(s.keysPerSecond);
  }
  double worst = 0;
  for (double v : stops) worst = std::max(worst, v);
  std::printf("%-34s stop latency median %.4f ms, max %.4f ms; %.0f key rows/s\n", name, Median(stops), worst,
              Median(rates));
}

}  // namespace

int main() {
  std::printf("flow loop (11 runs of 2,000 key rows each, F4 queued after the last)\n");
  Report("A: key; jump A 0", {"A: key 65", "jump A 0"});
  std::vector<std::string> hundred = {"A: key 65"};
  for (int i = 0; i < 99; ++i) hundred.push_back("key 66");
  hundred.push_back("jump A 0");
  Report("A: 100 keys; jump A 0", hundred);
  std::vector<std::string> called = {"A: call inner", "jump A 0"};
  Report("A: call (one key); jump A 0", called, {{"inner", {"key 67"}}});
  return 0;
}
