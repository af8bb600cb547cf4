#pragma once
// Port: the GUI thread's clock, its message dispatch, its sleeping waits and the main window's
// repetition timer. Handlers run nested inside PumpPending and WaitUntil.
#include <cstdint>
#include <functional>
#include <optional>

namespace xs {

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Monotonic milliseconds.
  virtual int64_t NowMs() = 0;
  // The same clock in microseconds (NowMs() == NowUs() / 1000). A timeline kept in whole
  // milliseconds starts up to a millisecond late on paper and so ends its waits that much early.
  virtual int64_t NowUs() { return NowMs() * 1000; }
  // The processor time this thread has used, in microseconds (user and kernel); nullopt where the
  // system does not tell. Its steps may be coarse (10 to 16 ms on some systems) and a reading may
  // cost a fraction of a millisecond: read it now and then and average, not around each call.
  virtual std::optional<int64_t> ThreadCpuUs() { return std::nullopt; }
  // Dispatches every message already waiting, then returns.
  virtual void PumpPending() = 0;
  // Sleeps until NowMs() >= deadlineMs, dispatching messages as they come; after each dispatched
  // message it asks `interrupted` and returns early when it answers true. Sleeps in the system,
  // but for at most its last moments (about a millisecond), which may watch the clock instead
  // where the system's sleep cannot end exactly on time.
  virtual void WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) = 0;
  // As WaitUntil, for a wait whose end may come a millisecond or so late (between two looks at the
  // screen): it sleeps throughout, with no final stretch on the processor.
  virtual void WaitAbout(int64_t deadlineMs, const std::function<bool()>& interrupted) {
    WaitUntil(deadlineMs, interrupted);
  }
  // As WaitUntil, until NowUs() >= deadlineUs.
  virtual void WaitUntilUs(int64_t deadlineUs, const std::function<bool()>& interrupted) {
    WaitUntil(deadlineUs / 1000 + (deadlineUs % 1000 > 0 ? 1 : 0), interrupted);
  }
  // The repetition timer 时钟1: 0 stops it; a positive period starts a new periodic countdown
  // whose first tick comes one period later. The core's RepeatTimer applies the rules about
  // negative and unchanged periods; the adapter just arms.
  virtual void ArmRepeatTimer(int32_t periodMs) = 0;
  // The timed starts' alarm: one notification to the core after delayMs (0 or more), replacing
  // any alarm set before; a negative delay cancels it. A loop without one never rings.
  virtual void ArmAlarm(int64_t /*delayMs*/) {}
};

}  // namespace xs
