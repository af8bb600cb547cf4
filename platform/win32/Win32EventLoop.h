#pragma once
// EventLoop on the GUI thread of Win32: the performance counter as the clock, waits that sleep on
// a waitable timer while dispatching messages, and the main window's repetition timer.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "ports/EventLoop.h"

namespace xs::win {

// Timer id of the repetition timer 时钟1 on the main window; its WM_TIMER goes to the core.
inline constexpr UINT_PTR kRepeatTimerId = 1;
// The timed starts' alarm (one notification, then killed) and the tray icon's refresh.
inline constexpr UINT_PTR kAlarmTimerId = 3;
inline constexpr UINT_PTR kTrayTimerId = 4;

// The kind of timer a wait sleeps on. Each kind falls back to the next when the system refuses
// it; None waits on the message queue alone with a computed timeout.
enum class WaitTimerKind { HighResolution, Plain, None };

class Win32EventLoop final : public xs::EventLoop {
 public:
  Win32EventLoop() : Win32EventLoop(WaitTimerKind::HighResolution) {}
  // For tests and benchmarks that want a less capable timer than the system offers.
  explicit Win32EventLoop(WaitTimerKind preferred);

  void SetMainWindow(HWND main) { main_ = main; }

  int64_t NowMs() override;
  int64_t NowUs() override;
  void PumpPending() override;
  // Re-entrant: a handler dispatched inside may start another wait; nothing is shared between
  // them, and each ends at its own deadline.
  void WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) override;
  void WaitUntilUs(int64_t deadlineUs, const std::function<bool()>& interrupted) override;
  // The timer's sleep to the deadline itself, no final stretch: ends up to about a millisecond late.
  void WaitAbout(int64_t deadlineMs, const std::function<bool()>& interrupted) override;
  // GetThreadTimes: steps of the system's tick (15.6 ms on Windows, 10 ms under wine, where a
  // reading also costs a call to its server, ~0.3 ms).
  std::optional<int64_t> ThreadCpuUs() override;
  void ArmRepeatTimer(int32_t periodMs) override;
  void ArmAlarm(int64_t delayMs) override;

 private:
  void WaitForCount(int64_t endCount, int64_t finalStretchUs, const std::function<bool()>& interrupted);

  HWND main_ = nullptr;
  int64_t frequency_ = 1;  // performance-counter ticks per second
  WaitTimerKind preferred_;
};

}  // namespace xs::win
