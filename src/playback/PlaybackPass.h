#pragma once
// One pass over the OperationList (or a macro read from the store), row by row, reading each cell
// when it is needed.
#include <cstdint>
#include <functional>
#include <vector>

#include <optional>
#include <string>

#include "log/StatusLog.h"
#include "operations/FlowRows.h"
#include "operations/OperationList.h"
#include "playback/InputSynth.h"
#include "playback/MouseWatch.h"
#include "playback/RepeatTimer.h"
#include "playback/RunPace.h"
#include "playback/RunState.h"
#include "playback/WindowPlacer.h"
#include "ports/ScreenReader.h"
#include "ports/WindowSystem.h"

namespace xs {

class PlaybackPass {
 public:
  PlaybackPass(OperationList& list, InputSynth& synth, StatusLog& log, RunState& state, RepeatTimer& timer,
               RunPace& pace, MouseWatch& watch);
  // Runs one pass. Returns false when it did not run to its end: a stop (a change of
  // RunState::stopEpoch) ended it, and it then writes no count line; or another pass was already
  // active, and it did nothing at all. Dispatches pending messages after every row, so a stop is
  // seen even in a list without waits. Handlers run nested inside it; it holds no reference to a
  // row across a wait, since those handlers may edit the list. Its pauses count on a timeline
  // that starts with the pass (InputSynth::Pause). The log is held while it runs
  // (StatusLog::PaintHold), but for the stretches of its pauses with kLogPaintMarginMs to spare.
  // Delays, pauses, moves and the loop interval go through the run's pace (speed, random
  // offsets); the mouse watch looks at the cursor before each row. A row whose input the system
  // refused lets go of everything the run holds.
  // Jumps go to their labels (each jump's count from 0 at every pass and call); a "运行宏" row
  // plays the called macro's rows with its own pause, speed and random offsets. Before anything
  // is sent the pass checks its rows and calls (FlowFaultNow): a fault is logged and ends the run.
  bool Run();
  // What would keep the current macro from running to its end, as the log line that says so:
  // a label or a macro that is not there, calls too deep, a macro that calls itself.
  std::optional<std::string> FlowFaultNow();
  // Where "运行宏" rows find the macros they play, and the name of the macro the list shows (a
  // call back to it is a cycle). Without them every call is to a macro that does not exist.
  void SetMacroCalls(MacroCalls* calls, std::function<std::string()> topName) {
    calls_ = calls;
    topName_ = std::move(topName);
  }
  // The run about to begin plays a macro that is not the one the list shows (its own key, its
  // timed start, a command line): its rows as they were stored when it began, with its own pause
  // and options; nothing in the list is marked. PlayFromList: the list's rows, as before.
  void PlayFromStore(CalledMacro macro) { stored_ = std::move(macro); }
  void PlayFromList() { stored_.reset(); }
  // The macro played from the store while such a run is on; nullptr otherwise.
  const CalledMacro* FromStore() const { return stored_ ? &*stored_ : nullptr; }
  // The run is over: the list marks no row as being played, a macro played from the store is let go.
  void RunOver() {
    list_.MarkPlaying(-1);
    stored_.reset();
  }
  // What plays "窗口复位" rows; without one, such a row finds no window.
  void SetWindowPlacer(WindowPlacer* placer) { placer_ = placer; }
  // Where the waits look. Without a screen reader a "等待颜色" or "等待图像" row is never met and
  // runs out; without a window system a "等待窗口" row likewise.
  void SetScreenReader(ScreenReader* screen) { screen_ = screen; }
  void SetWindowSystem(WindowSystem* windows) { windows_ = windows; }
  // Where a "等待图像" row's picture (PNG bytes) comes from, by row: the list by default (which
  // has it from the store); the console player gives its file's.
  void SetWaitPictures(std::function<std::vector<uint8_t>(int row)> pictures) { pictures_ = std::move(pictures); }
  // A wait ran out with "停止运行": ends the run as F4 does (the run controller stops it).
  void SetOnWaitStop(std::function<void()> onWaitStop) { onWaitStop_ = std::move(onWaitStop); }

 private:
  // The rows of the current macro (depth 0) or of a called one; false when the pass ends early.
  bool PlayRows(const MacroRows& rows, int depth, const std::function<bool()>& stopped);
  bool PlayCall(const std::string& name, int r, int depth, const std::function<bool()>& stopped);
  // A fault found during the pass (the rows were edited in it): logged, and the run ends.
  void EndRun(const std::string& line);
  // Plays the "窗口复位" row r; false when a stop ended its wait.
  bool PlaceWindow(const MacroRows& rows, int r, const std::function<bool()>& stopped);
  // Plays the wait row r: looks at once, then again and again until what it waits for is there or
  // its time runs out. False when the pass ends: a stop during the wait, or a wait that ran out
  // with "停止运行". One that ran out with "跳转到标签" gives its label in jumpTo.
  bool PlayWait(const MacroRows& rows, int r, const std::function<bool()>& stopped, std::string& jumpTo);
  // Says the row failed and lets go of whatever the run holds.
  void RowRefused(const char* line);

  OperationList& list_;
  InputSynth& synth_;
  StatusLog& log_;
  RunState& state_;
  RepeatTimer& timer_;
  RunPace& pace_;
  MouseWatch& watch_;
  WindowPlacer* placer_ = nullptr;
  ScreenReader* screen_ = nullptr;
  WindowSystem* windows_ = nullptr;
  std::function<std::vector<uint8_t>(int)> pictures_;
  std::function<void()> onWaitStop_;
  MacroCalls* calls_ = nullptr;
  std::function<std::string()> topName_;
  std::optional<CalledMacro> stored_;
  // The button and action of the pass's previous click row (a row with an unknown one uses them).
  int32_t button_ = 0;
  int32_t action_ = 0;
  // Rows that sent input or waited, counted over the run, and their count at the last jump taken.
  uint64_t work_ = 0;
  uint64_t workAtLastJump_ = ~uint64_t{0};
};

// The log is written and painted inside a pause only while this much of it is left: that costs
// 10-20 ms under wine (bench: log, "end of a hold"), and must be over before the pause is.
inline constexpr int32_t kLogPaintMarginMs = 40;

}  // namespace xs
