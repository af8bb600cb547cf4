// The local calendar time as the system keeps it (GetLocalTime applies the time zone and DST).
#include "Win32Clock.h"

#include <windows.h>

#include <cstdint>

namespace xs::win {

LocalTime Win32Clock::Now() {
  // Both read from one system time, so the offset is exact (it changes with daylight-saving time).
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  SYSTEMTIME t;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &t)) GetLocalTime(&t);
  FILETIME u{}, l{};
  SystemTimeToFileTime(&utc, &u);
  SystemTimeToFileTime(&t, &l);
  const auto ticks = [](const FILETIME& f) { return (static_cast<int64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  const int offsetMinutes = static_cast<int>((ticks(l) - ticks(u)) / 600'000'000LL);
  LocalTime now{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  now.millisecond = t.wMilliseconds;
  now.utcOffsetMinutes = offsetMinutes;
  return now;
}

}  // namespace xs::win
