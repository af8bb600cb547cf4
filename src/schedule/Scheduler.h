#pragma once
// The decisions of the timed starts, on the local clock as the system shows it: which macros to
// start at a look at the clock, which to skip because a run is on, which starts were missed, and
// when to look next. The caller brings the clock and does what is decided.
//
// A start is made when the local clock has reached its second at a look. Looks come at each next
// start and at least every kMaxLookGapMs, so the program knows whether it was awake in between:
// a start passed while it was (the local clock jumped forward over it, as at a daylight-saving
// change, or the thread was briefly busy) is made at once; a start passed while the machine slept
// or the program was not running is missed and not made up.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ports/Clock.h"
#include "store/Records.h"

namespace xs {

inline constexpr int64_t kMaxLookGapMs = 30'000;
// How much longer than kMaxLookGapMs two looks may lie apart, in real time, with the program
// still counted as awake between them (a late timer, a busy moment).
inline constexpr int64_t kAwakeSlackMs = 5'000;

enum class TimedStart { Start, Skipped, Missed };

struct ScheduleEvent {
  int64_t macroId = 0;
  TimedStart what = TimedStart::Start;
  int64_t dueSecond = 0;  // civil seconds (CivilSeconds)
  bool operator==(const ScheduleEvent&) const = default;
};

class Scheduler {
 public:
  // A macro's schedule as it now is. Switched off or none: the macro is dropped. Unchanged: it
  // keeps its next start. Otherwise its next start is the first one after now.
  void Set(int64_t macroId, const MacroSchedule& schedule, const LocalTime& now);
  void Remove(int64_t macroId) { entries_.erase(macroId); }
  // No macro has a timed start switched on.
  bool Empty() const { return entries_.empty(); }

  // A look at the clock; `busy`: a run (or a recording) is on. The events in the order of their
  // starts; each macro's next start is then the first one after now.
  // leadMs: a start due within that much after now counts as due already (its caller prepares
  // it and waits for its second).
  std::vector<ScheduleEvent> Look(const LocalTime& now, bool busy, int64_t leadMs = 0);
  // Milliseconds from now to the next look; nullopt when no macro has a start to come.
  std::optional<int64_t> MsUntilNextLook(const LocalTime& now, int64_t leadMs = 0) const;
  // At start-up: the macros that had a start after `sinceUtcMs` (the program's last look, UtcMs)
  // up to now, which nobody made.
  std::vector<ScheduleEvent> MissedSince(int64_t sinceUtcMs, const LocalTime& now) const;
  // The next start of a macro (civil seconds), for tests and the tip.
  std::optional<int64_t> NextStart(int64_t macroId) const;

 private:
  struct Entry {
    MacroSchedule schedule;
    std::optional<int64_t> next;
  };
  std::map<int64_t, Entry> entries_;
  std::optional<int64_t> lastLookUtcMs_;
  int64_t lastLookCivilMs_ = 0;
};

}  // namespace xs
