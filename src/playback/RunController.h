#pragma once
// Start and stop, by button, hot key or a request for a stored macro; the repetition timer's ticks. Every handler here may run
// nested inside a pass (its waits dispatch messages); the RunState flags keep runs and passes
// from nesting.
#include <functional>
#include <optional>
#include <string>

#include "log/StatusLog.h"
#include "ports/EventLoop.h"
#include "ports/HotKeys.h"
#include "ports/Views.h"
#include "playback/InputSynth.h"
#include "playback/MouseWatch.h"
#include "playback/PlaybackPass.h"
#include "playback/RepeatTimer.h"
#include "playback/RunPace.h"
#include "playback/RunState.h"

namespace xs {

inline constexpr int kVkF2 = 113;
inline constexpr int kVkF3 = 114;
inline constexpr int kVkF4 = 115;

class RunController {
 public:
  // idleTitle: the main window's title when no loop runs; a loop marks it while it lasts.
  // The mouse watch stops the run through this controller, as F4 does.
  RunController(RunState& state, PlaybackPass& pass, InputSynth& synth, RepeatTimer& timer,
                EventLoop& loop, Views& views, StatusLog& log, RunPace& pace, MouseWatch& watch,
                std::string idleTitle);

  // F3, F4, then F2 (recording), so the first two keep their ids; ids kept in RunState.
  void RegisterHotKeys(HotKeys& hotKeys);
  void OnHotKey(int id);
  // Does nothing while a run, a pass or a recording is active. Refuses, with a message box, a
  // count that is not a whole number above 0 ("自定义") or a loop interval of 0 or less
  // ("无限循环"). A run begins by seeding its pace (the seed is logged when the options ask for
  // random offsets) and, with "鼠标移动时停止运行", arming the mouse watch. notBeforeMs (on the
  // loop's clock): a start prepared early (a timed start) waits for it, after its checks and
  // before the run begins; nothing begins when another run began meanwhile.
  void Start(int64_t notBeforeMs = 0);
  // Why Start would refuse now with a message box (the box's text), or nullptr when it would
  // begin a run (or do nothing because one is on: Busy).
  const char* StartRefusal() const;
  // A counted run of `count` passes (above 0), whatever the run mode shows; nothing while busy.
  void StartCounted(int32_t count);
  // A run of a macro that is not the one the list shows (its own key, its timed start, a command
  // line): its rows as stored now, its own settings, run mode and count (count: a counted run of
  // that many passes instead). No box: a refusal (settings that cannot run, a fault in its rows or
  // calls) is logged. False when nothing began.
  bool StartStored(CalledMacro macro, std::optional<int32_t> count = std::nullopt, int64_t notBeforeMs = 0);
  // A run, a pass or a recording is on: no start would begin anything.
  bool Busy() const { return RunActive() || state_.passActive || state_.recording; }
  // Ends any run at once, counted runs included; releases the buttons and keys the run left held.
  void Stop();
  void OnTimerTick();
  // The main window is closing: acts as a stop (releases held buttons).
  void OnClosing();
  // Called when a counted run has played all its passes (not when stopped).
  void SetOnCountedRunDone(std::function<void()> fn) { onCountedRunDone_ = std::move(fn); }
  // The name of the macro a run from the store plays while it is on; nullptr otherwise.
  const std::string* StoredName() const { return pass_.FromStore() ? &pass_.FromStore()->name : nullptr; }

 private:
  bool RunActive() const;
  // The checks before a run (PlaybackPass::FlowFaultNow) failed: logged, nothing sent.
  bool RefusedByFlow();
  // Waits until notBeforeMs; false when a run began meanwhile (the wait lets messages in).
  bool WaitForStart(int64_t notBeforeMs);
  void StartLoop(int32_t loopInterval);
  void RunCounted(int32_t count);
  void BeginRun();
  void EndRun();
  void StopForMouse();

  RunState& state_;
  PlaybackPass& pass_;
  InputSynth& synth_;
  RepeatTimer& timer_;
  EventLoop& loop_;
  Views& views_;
  StatusLog& log_;
  RunPace& pace_;
  MouseWatch& watch_;
  std::string idleTitle_;
  std::function<void()> onCountedRunDone_;
};

}  // namespace xs
