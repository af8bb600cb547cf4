/*
 * Converts between a local civil date and time and a count of seconds since 1970-01-01 in which
 * every day has 86,400 seconds. It parses the three schedule texts with helpers that return
 * nullopt on any malformed or out-of-range text. ScheduleRefusal and NextStartAfter both go
 * through those same helpers, so a text that is refused never yields a start. ScheduleCaption only
 * formats the text and never parses it.
 */
#include "schedule/Schedule.h"

#include <cstdio>

#include "schedule/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counts the year from March, so January and February belong to the previous year and a leap day
  // falls at the end of that year's count.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil (0 gives 1970-01-01); only the date fields of the result are filled.
LocalTime CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  LocalTime t;
  t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  return t;
}

// Rounds toward minus infinity: FloorDiv(-1, 86400) is 0 - 1 = -1, where plain -1 / 86400 is 0, so
// the second before 1970 lands on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Needs exactly n digit characters from `at`; a short string or any non-digit fails.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// "HH:MM:SS" at `at`: seconds into the day.
std::optional<int64_t> TimeOfDay(const std::string& s, size_t at) {
  int h = 0, m = 0, sec = 0;
  // The exact length check refuses trailing text as well as a short one.
  if (s.size() != at + 8 || s[at + 2] != ':' || s[at + 5] != ':') return std::nullopt;
  if (!Digits(s, at, 2, h) || !Digits(s, at + 3, 2, m) || !Digits(s, at + 6, 2, sec)) return std::nullopt;
  if (h > 23 || m > 59 || sec > 59) return std::nullopt;
  return int64_t{h} * 3600 + m * 60 + sec;
}

std::optional<int64_t> OnceAt(const std::string& s) {
  int y = 0, mo = 0, d = 0;
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ') return std::nullopt;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d)) return std::nullopt;
  if (y < 1970 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  const int64_t days = DaysFromCivil(y, mo, d);
  // 2026-02-30 counts as the same day as 03-02, so the round trip gives day 2, not 30, and the
  // date is refused.
  if (CivilFromDays(days).day != d) return std::nullopt;  // 02-30 and the like
  const auto time = TimeOfDay(s, 11);
  if (!time) return std::nullopt;
  return days * 86400 + *time;
}

std::optional<int32_t> Minutes(const std::string& s) {
  const auto n = ParseInt32(s);
  if (!n || *n < 1 || *n > kMaxEveryMinutes) return std::nullopt;
  return n;
}

}  // namespace

int64_t CivilSeconds(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 + t.minute * 60 + t.second;
}

LocalTime CivilTime(int64_t seconds) {
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  LocalTime t = CivilFromDays(days);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string CivilText(int64_t seconds) {
  const LocalTime t = CivilTime(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::string ScheduleRefusal(const MacroSchedule& s) {
  switch (s.kind) {
    case ScheduleKind::None: return {};
    case ScheduleKind::Once: return OnceAt(s.when) ? std::string() : texts::kBadOnceTime;
    case ScheduleKind::Daily: return TimeOfDay(s.when, 0) ? std::string() : texts::kBadDailyTime;
    case ScheduleKind::EveryMinutes: return Minutes(s.when) ? std::string() : texts::kBadEveryMinutes;
  }
  return texts::kBadOnceTime;
}

std::optional<int64_t> NextStartAfter(const MacroSchedule& s, int64_t after) {
  switch (s.kind) {
    case ScheduleKind::None: return std::nullopt;
    case ScheduleKind::Once: {
      const auto at = OnceAt(s.when);
      if (!at || *at <= after) return std::nullopt;
      return at;
    }
    case ScheduleKind::Daily: {
      const auto time = TimeOfDay(s.when, 0);
      if (!time) return std::nullopt;
      // Today's start at that time: at 07:00 with 08:00:00 it is 08:00 today; at exactly 08:00:00
      // it is not after, so it moves to tomorrow.
      const int64_t today = FloorDiv(after, 86400) * 86400 + *time;
      return today > after ? today : today + 86400;
    }
    case ScheduleKind::EveryMinutes: {
      const auto n = Minutes(s.when);
      if (!n) return std::nullopt;
      const int64_t step = int64_t{*n} * 60;
      // Longer than a day: steps counted from 1970-01-01 00:00, a Thursday, so 10,080 minutes
      // lands on Thursdays.
      if (*n > 1440) return (FloorDiv(after, step) + 1) * step;
      const int64_t midnight = FloorDiv(after, 86400) * 86400;
      const int64_t next = midnight + (FloorDiv(after - midnight, step) + 1) * step;
      // A start that would reach or pass the next midnight becomes that midnight: every 7 after
      // 23:56 (86160 s) gives 206 * 420 = 86520, which is over 86400, so 00:00.
      return next < midnight + 86400 ? next : midnight + 86400;
    }
  }
  return std::nullopt;
}

std::string ScheduleCaption(const MacroSchedule& s) {
  std::string text;
  switch (s.kind) {
    case ScheduleKind::None: return {};
    case ScheduleKind::Once: text = texts::kOnceCaption + s.when; break;
    case ScheduleKind::Daily: text = texts::kDailyCaption + s.when; break;
    case ScheduleKind::EveryMinutes: text = texts::kEveryCaption + s.when + texts::kMinutesSuffix; break;
  }
  return s.enabled ? text : text + texts::kSwitchedOffMark;
}

}  // namespace xs
