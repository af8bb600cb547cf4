#pragma once
// Port: the local calendar time, for the run-date line and the timed starts.
namespace xs {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int millisecond = 0;
  int utcOffsetMinutes = 0;  // local minus UTC; changes with daylight-saving time
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
};

}  // namespace xs
