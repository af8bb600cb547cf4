// Timed starts on the virtual clock: a whole App whose local clock follows the event loop, a
// macro started every minute for a simulated day, each start's time against its second. The local
// clock begins at an odd millisecond so every alarm is computed across a second's boundary.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "HostBench.h"
#include "schedule/Schedule.h"

using namespace xs;

int main() {
  testing::AppFixture f;
  const int64_t base = CivilSeconds(LocalTime{2026, 12, 24, 7, 59, 50}) * 1000 + 437;
  f.clock.source = [&] {
    const int64_t ms = base + f.loop.NowMs();
    LocalTime t = CivilTime(ms / 1000);
    t.millisecond = static_cast<int>(ms % 1000);
    t.utcOffsetMinutes = 60;
    return t;
  };
  if (!f.Start()) return 1;
  MacroDocument d;
  d.name = "every minute";
  d.settings.loop = false;
  d.settings.count = 1;
  d.settings.pauseAfterMoveClickMs = 0;
  d.rows = {StoredOperation{0, "鼠标移动", "5", "5", "", "", "", "0"}};
  const auto id = f.app->Macros().AddDocument(d);
  if (!id) return 1;
  const auto macros = f.app->GetStore().ReadMacros();
  for (size_t i = 0; i < macros.size(); ++i)
    if (macros[i].id == *id) f.views.MacroSelectRow(static_cast<int>(i));
  f.views.SetSelection(Control::ScheduleKind, static_cast<int>(ScheduleKind::EveryMinutes));
  f.views.SetText(Control::ScheduleWhen, "1");
  f.views.SetChecked(Control::ScheduleEnabled, true);
  f.app->Macros().OnSaveSchedule();

  const bench::Clock::time_point started = bench::Clock::now();
  f.loop.RunFor(24LL * 3600 * 1000);
  const double wallMs = bench::MsSince(started);

  std::vector<double> lateness;
  int early = 0;
  for (const int64_t t : f.input.callTimes) {
    const int64_t local = base + t;
    const int64_t second = local / 60'000 * 60'000;  // the minute it started in
    lateness.push_back(static_cast<double>(local - second));
    if (local % 60'000 > 59'000) ++early;
  }
  const double worst = lateness.empty() ? 0 : *std::max_element(lateness.begin(), lateness.end());
  std::printf("FIGURE|timed start|starts made in a simulated day, every minute (virtual clock)|%zu|starts|\n",
              lateness.size());
  std::printf("FIGURE|timed start|lateness after its second, median / worst (virtual clock)|%.0f / %.0f|ms|\n",
              lateness.empty() ? 0.0 : bench::Median(lateness), worst);
  std::printf("FIGURE|timed start|starts before their second (virtual clock)|%d|starts|\n", early);
  std::printf("FIGURE|timed start|wall time to simulate the day|%.0f|ms|\n", wallMs);
  return 0;
}
