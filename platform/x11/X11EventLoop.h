#pragma once
// EventLoop for the console player on X: the monotonic clock, the X connection and the signal
// pipe watched with poll, waits that end on an absolute deadline with clock_nanosleep, and the
// repetition timer kept in the loop itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "SignalPipe.h"
#include "X11Connection.h"
#include "X11HotKeys.h"
#include "ports/EventLoop.h"

namespace xs::x11 {

// Another connection the loop watches beside the display and the signal pipe (the recording's
// own): what it has is dispatched between the loop's other events, and it may ask for a call at
// a time of its own without input.
class LoopSource {
 public:
  virtual ~LoopSource() = default;
  virtual int Fd() const = 0;
  // Handles what came or is due without blocking; false when there was nothing.
  virtual bool Dispatch() = 0;
  // When it wants Dispatch called even without input (monotonic ns); INT64_MAX for never.
  virtual int64_t WakeNs() const = 0;
};

class X11EventLoop final : public xs::EventLoop {
 public:
  X11EventLoop(X11Connection& connection, X11HotKeys& hotKeys, SignalPipe& signals);

  // Where the loop's events go; each may be empty.
  std::function<void(int id)> onHotKey;
  std::function<void()> onTick;
  std::function<void(int signo)> onSignal;

  int64_t NowMs() override;
  int64_t NowUs() override;
  // CLOCK_THREAD_CPUTIME_ID: exact, and one system call.
  std::optional<int64_t> ThreadCpuUs() override;
  // Dispatches signals, X events and a due tick until none is waiting.
  void PumpPending() override;
  // Re-entrant: a handler that runs inside may wait itself; each wait ends at its own deadline.
  // The last stretch before the deadline (at most kFinalStretchNs plus a millisecond) is slept
  // without watching: poll's timeout counts whole milliseconds, clock_nanosleep does not.
  void WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) override;
  void WaitUntilUs(int64_t deadlineUs, const std::function<bool()>& interrupted) override;
  void ArmRepeatTimer(int32_t periodMs) override;

  // Watched from now on, until removed (a source may remove itself inside its Dispatch).
  void AddSource(LoopSource* source);
  void RemoveSource(LoopSource* source);

  static constexpr int64_t kFinalStretchNs = 2'000'000;

 private:
  bool DispatchOne();
  void WaitUntilNs(int64_t deadlineNs, const std::function<bool()>& interrupted);
  void Handle(XEvent& e);

  X11Connection& connection_;
  X11HotKeys& hotKeys_;
  SignalPipe& signals_;
  std::vector<LoopSource*> sources_;
  int64_t periodNs_ = 0;
  int64_t nextTickNs_ = 0;
};

// Monotonic nanoseconds.
int64_t MonotonicNs();

}  // namespace xs::x11
