#pragma once
// Timed starts as pure arithmetic on the local calendar: the texts of a schedule checked, and the
// next start after a moment. Local civil time is counted in seconds as if every day had 86,400 of
// them; daylight-saving changes are the Scheduler's business, which watches the real clock.
#include <cstdint>
#include <optional>
#include <string>

#include "ports/Clock.h"
#include "store/Records.h"

namespace xs {

inline constexpr int32_t kMaxEveryMinutes = 10'080;

// Seconds of a civil date and time since 1970-01-01 00:00:00 (milliseconds dropped), and back.
int64_t CivilSeconds(const LocalTime& t);
LocalTime CivilTime(int64_t seconds);
// Milliseconds of the same count, the time's milliseconds kept.
inline int64_t CivilMs(const LocalTime& t) { return CivilSeconds(t) * 1000 + t.millisecond; }
// Milliseconds since 1970-01-01 00:00:00 UTC: civil time less the offset from UTC.
inline int64_t UtcMs(const LocalTime& t) { return CivilMs(t) - int64_t{t.utcOffsetMinutes} * 60'000; }
// "2026-12-24 08:00:00".
std::string CivilText(int64_t seconds);

// Empty when the schedule's text fits its kind ("2026-12-24 08:00:00" a real date and time,
// "08:00:00", 1 to 10,080 minutes); otherwise the message that says what is wrong.
std::string ScheduleRefusal(const MacroSchedule& schedule);

// The first start strictly after civil second `after`; nullopt when none comes (no schedule, a
// bad text, a once-start already past). Every N minutes counts from each midnight when N is a day
// or less (15: :00, :15, :30, :45; 7: ..., 23:56, then 00:00), and from 1970-01-01 00:00 when
// longer (10,080: every week, Thursdays at 00:00).
std::optional<int64_t> NextStartAfter(const MacroSchedule& schedule, int64_t after);

// What the macro list shows: "每天 08:00:00", "一次 2026-12-24 08:00:00", "每15分钟", with "（关）"
// when switched off; empty for none.
std::string ScheduleCaption(const MacroSchedule& schedule);

}  // namespace xs
