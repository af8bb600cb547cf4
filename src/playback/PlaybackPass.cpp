#include "playback/PlaybackPass.h"

#include <algorithm>
#include <span>
#include <string>

#include "operations/FlowRows.h"
#include "operations/Texts.h"
#include "playback/OwnSettings.h"
#include "playback/Texts.h"
#include "playback/WaitLook.h"
#include "util/TextToInt.h"
#include "vision/Png.h"

namespace xs {
namespace {

// Clears RunState::passActive however the pass ends.
class PassActiveScope {
 public:
  explicit PassActiveScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~PassActiveScope() { flag_ = false; }
  PassActiveScope(const PassActiveScope&) = delete;
  PassActiveScope& operator=(const PassActiveScope&) = delete;

 private:
  bool& flag_;
};

// A cell holding the entry at place i of the editor's box gives code i + 1. A text that matches
// none leaves the code as it was: a click row with an unknown button uses the button of the pass's
// previous click row.
void MatchEntry(std::span<const char* const> entries, const std::string& text, int32_t& code) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (text == entries[i]) {
      code = static_cast<int32_t>(i + 1);
      return;
    }
  }
}

}  // namespace

PlaybackPass::PlaybackPass(OperationList& list, InputSynth& synth, StatusLog& log, RunState& state,
                           RepeatTimer& timer, RunPace& pace, MouseWatch& watch)
    : list_(list), synth_(synth), log_(log), state_(state), timer_(timer), pace_(pace), watch_(watch) {
  synth_.SetSpareTimeHandler(kLogPaintMarginMs, [this](bool spare) { log_.SetSpareTime(spare); });
  pictures_ = [this](int row) { return list_.WaitImagePng(row); };
}

std::optional<std::string> PlaybackPass::FlowFaultNow() {
  const auto fault = stored_ ? CheckFlow(*stored_->rows, stored_->name, calls_)
                             : CheckFlow(list_, topName_ ? topName_() : std::string(), calls_);
  if (!fault) return std::nullopt;
  return FlowFaultLine(*fault);
}

bool PlaybackPass::Run() {
  if (state_.passActive) return false;  // passes never nest
  PassActiveScope active(state_.passActive);
  const StatusLog::PaintHold hold(log_);
  // The rows may have changed since the run began: a pass that could trip half way sends nothing.
  if (const auto fault = FlowFaultNow()) {
    EndRun(*fault);
    return false;
  }
  // Held for the whole pass: a stop inside it lets go of the run's macro.
  const std::optional<CalledMacro> stored = stored_;
  std::optional<OwnSettings> own;
  if (stored) own.emplace(state_, stored->settings);
  const MacroRows& rows = stored ? static_cast<const MacroRows&>(*stored->rows) : list_;
  const int32_t loopInterval = stored ? stored->settings.loopIntervalMs : state_.loopInterval;
  synth_.RestartTimeline();
  const uint64_t epoch = state_.stopEpoch;
  const auto stopped = [this, epoch] { return state_.stopEpoch != epoch; };

  // Wraps like the 32-bit counter it is instead of overflowing.
  state_.passCount = static_cast<int32_t>(static_cast<uint32_t>(state_.passCount) + 1u);
  button_ = 0;
  action_ = 0;
  // The user may have taken the mouse while the loop waited for this pass.
  watch_.Check();
  if (stopped()) return false;
  state_.rowsInPass = rows.RowCount();
  // Whatever ends the pass, the tip no longer names a row.
  struct RowShown {
    int32_t& row;
    ~RowShown() { row = 0; }
  } shown{state_.rowPlaying};
  if (!PlayRows(rows, 0, stopped)) return false;
  timer_.SetPeriod(state_.running == 1 ? pace_.LoopIntervalMs(loopInterval) : 0);
  log_.AppendLog(std::string(texts::kPassCountPrefix) + IntToText(state_.passCount) + "\r\n");
  return true;
}

void PlaybackPass::EndRun(const std::string& line) {
  log_.AppendLog(line);
  ++state_.flowFaults;
  // Ends the run as F4 does; with no controller the pass ends all the same.
  if (onWaitStop_) onWaitStop_();
}

bool PlaybackPass::PlayRows(const MacroRows& rows, int depth, const std::function<bool()>& stopped) {
  const int n = rows.RowCount();  // rows added during the pass wait for the next one
  // Each kind test rereads the kind cell: a row deleted during a pause lets the row that moved up
  // into its place meet the remaining tests. Cells are read by value, never held across a wait.
  const auto kindIs = [&rows](int r, const char* kind) { return rows.CellText(r, kColKind) == kind; };
  const auto number = [&rows](int r, int column) { return TextToInt(rows.CellText(r, column)); };
  // Each jump row's count, from 0 at every pass and every call.
  std::vector<int32_t> counts;
  // The row a label is on, found when a jump needs it (-1: on no row of the first n).
  const auto target = [&rows, n](const std::string& label) {
    const int row = RowOfLabel(rows, label);
    return row < n ? row : -1;
  };
  for (int r = 0; r < n;) {
    int next = r + 1;
    if (depth == 0) {
      state_.rowPlaying = r + 1;
      timer_.SetPeriod(0);
      if (&rows == &list_) list_.MarkPlaying(r);
    }
    // Input the system refuses is said as such, and the pass goes on with the next row.
    if (kindIs(r, texts::kKindMove)) {
      ++work_;
      const ScreenPoint to = pace_.MoveTarget(number(r, kColX), number(r, kColY));
      if (synth_.MoveCursorTo(to.x, to.y)) {
        watch_.NoteRunMoved();
      } else {
        RowRefused(texts::kCursorMoveRefused);
      }
      if (!synth_.Pause(pace_.WaitMs(state_.pauseAfterMoveClickMs), stopped)) return false;
    }
    if (kindIs(r, texts::kKindClick)) {
      ++work_;
      MatchEntry(texts::kMouseButtons, rows.CellText(r, kColParam1), button_);
      MatchEntry(texts::kMouseActions, rows.CellText(r, kColParam2), action_);
      if (synth_.SendMouseButton(button_, action_)) {
        log_.AppendLog(texts::kDidMouse);
      } else {
        RowRefused(texts::kMouseRefused);
      }
      if (!synth_.Pause(pace_.WaitMs(state_.pauseAfterMoveClickMs), stopped)) return false;
    }
    if (kindIs(r, texts::kKindDelay)) {
      ++work_;
      if (!synth_.Pause(pace_.WaitMs(number(r, kColDelay)), stopped)) return false;
      log_.AppendLog(texts::kDidDelay);
    }
    if (kindIs(r, texts::kKindKeys)) {
      ++work_;
      if (synth_.PressKeys(number(r, kColParam1), number(r, kColParam2), number(r, kColParam3))) {
        log_.AppendLog(texts::kDidKeys);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    for (const bool down : {true, false}) {
      if (!kindIs(r, down ? texts::kKindKeyDown : texts::kKindKeyUp)) continue;
      ++work_;
      if (synth_.SendKey(number(r, kColParam1), down)) {
        log_.AppendLog(texts::kDidKeys);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    if (kindIs(r, texts::kKindWheel)) {
      ++work_;
      if (synth_.TurnWheel(number(r, kColParam1))) {
        log_.AppendLog(texts::kDidWheel);
      } else {
        RowRefused(texts::kMouseRefused);
      }
    }
    if (kindIs(r, texts::kKindText)) {
      ++work_;
      if (synth_.TypeText(rows.CellText(r, kColParam1))) {
        log_.AppendLog(texts::kDidText);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    if (kindIs(r, texts::kKindPlace)) {
      ++work_;
      if (!PlaceWindow(rows, r, stopped)) return false;
    }
    if (WaitKindOf(rows.CellText(r, kColKind))) {
      ++work_;
      std::string jumpTo;
      if (!PlayWait(rows, r, stopped, jumpTo)) return false;
      if (!jumpTo.empty()) {
        next = target(jumpTo);
        if (next < 0) {
          EndRun(FlowFaultLine({FlowFault::MissingLabel, r + 1, jumpTo}));
          return false;
        }
      }
    }
    // A jump row that does not read (a count out of range in a store edited by hand) goes nowhere.
    if (const auto jump = JumpOf(rows, r)) {
      if (counts.empty()) counts.assign(static_cast<size_t>(n), 0);
      int32_t& count = counts[static_cast<size_t>(r)];
      // N >= 1: the first N times it is reached; then the run goes on and the count starts again,
      // so an inner loop repeats fully each time an outer one comes round.
      if (jump->times == 0 || ++count <= jump->times) {
        next = target(jump->to);
        if (next < 0) {
          EndRun(FlowFaultLine({FlowFault::MissingLabel, r + 1, jump->to}));
          return false;
        }
        log_.AppendLog(std::string(texts::kJumpedPrefix) + jump->to + texts::kJumpedSuffix);
        // A loop that sends nothing and waits for nothing would take a whole core: it sleeps a
        // millisecond each time round (the clock's turn also lets a stop in).
        if (work_ == workAtLastJump_ && !synth_.WaitUntil(synth_.NowMs() + 1, stopped)) return false;
        workAtLastJump_ = work_;
      } else {
        count = 0;
      }
    }
    if (const auto call = CallOf(rows, r); call && !PlayCall(*call, r, depth, stopped)) return false;
    // Key rows have no wait: without this a stop could not reach a macro of key rows.
    synth_.PumpMessages();
    watch_.Check();
    if (stopped()) return false;
    r = next;
  }
  return true;
}

bool PlaybackPass::PlayCall(const std::string& name, int r, int depth, const std::function<bool()>& stopped) {
  // Read from the store now: the checks saw the macro before the run, but a handler may have
  // deleted it since.
  const std::optional<CalledMacro> called = calls_ ? calls_->Find(name) : std::nullopt;
  if (!called) {
    EndRun(FlowFaultLine({FlowFault::MissingMacro, r + 1, name}));
    return false;
  }
  if (depth + 1 > kMaxCallDepth) {
    EndRun(FlowFaultLine({FlowFault::TooDeep, r + 1, name}));
    return false;
  }
  log_.AppendLog(std::string(texts::kCallPrefix) + name + texts::kCallSuffix);
  // Its own pause, speed and random offsets for its rows; the caller's again after them.
  struct Restore {
    RunState& state;
    int32_t pause;
    PlaybackOptions options;
    ~Restore() {
      state.pauseAfterMoveClickMs = pause;
      state.options = options;
    }
  } restore{state_, state_.pauseAfterMoveClickMs, state_.options};
  state_.pauseAfterMoveClickMs = called->settings.pauseAfterMoveClickMs;
  state_.options.speed = called->settings.speed;
  state_.options.jitterMs = called->settings.jitterMs;
  state_.options.jitterPx = called->settings.jitterPx;
  return PlayRows(*called->rows, depth + 1, stopped);
}

void PlaybackPass::RowRefused(const char* line) {
  log_.AppendLog(line);
  // What the run held for later rows may never be released by them now.
  synth_.ReleaseHeldInput();
}

bool PlaybackPass::PlayWait(const MacroRows& rows, int r, const std::function<bool()>& stopped,
                            std::string& jumpTo) {
  // Read now, never across a look: handlers run inside the wait and may edit the list.
  const std::optional<WaitSpec> wait = rows.WaitOf(r);
  // A row that does not read as a wait (a store edited by hand) waits for nothing.
  if (!wait) return true;
  Image picture;
  if (wait->kind == WaitKind::Image) {
    // Decoded once per row and pass, not per look.
    const std::vector<uint8_t> png =
        &rows != &list_ ? rows.WaitImagePng(r) : pictures_ ? pictures_(r) : std::vector<uint8_t>{};
    if (std::optional<Image> decoded = DecodePng(png)) picture = std::move(*decoded);
  }
  WaitLook look(*wait, std::move(picture), screen_, windows_);
  LookPace pace(wait->kind, look.SparseLooks(), [this] { return synth_.ThreadCpuUs(); });
  const int64_t start = synth_.NowMs();
  const int64_t deadline = start + pace_.WaitLimitMs(wait->timeoutMs);
  // While the wait lasts the log and the row's mark are painted as in a pause's spare time; not
  // before the first look (a wait met at once costs one look) nor once it is met (the next row's
  // input comes first).
  bool spare = false;
  const auto endSpare = [&] {
    if (spare) log_.SetSpareTime(false);
    spare = false;
  };
  for (;;) {
    const int64_t lookStartUs = synth_.NowUs();
    const WaitLook::Seen seen = look.Look(pace.ThoroughDue(lookStartUs));
    const int64_t lookEndUs = synth_.NowUs();
    const int64_t lookEnd = lookEndUs / 1000;
    if (seen.met) {
      endSpare();
      if (seen.moveTo) {
        // The run's own move: the mouse watch expects the cursor there from now on.
        if (synth_.MoveCursorTo(seen.moveTo->x, seen.moveTo->y)) {
          watch_.NoteRunMoved();
        } else {
          RowRefused(texts::kCursorMoveRefused);
        }
      }
      log_.AppendLog(std::string(texts::kWaitMetPrefix) + std::to_string(lookEnd - start) + texts::kWaitMetSuffix);
      break;
    }
    if (lookEnd >= deadline) {
      endSpare();
      const std::string took = std::to_string(lookEnd - start);
      if (wait->onTimeout == WaitTimeout::Skip) {
        log_.AppendLog(std::string(texts::kWaitRanOutPrefix) + took + texts::kWaitRanOutSkipSuffix);
        break;
      }
      if (wait->onTimeout == WaitTimeout::Jump) {
        log_.AppendLog(std::string(texts::kWaitRanOutPrefix) + took + texts::kWaitRanOutJumpMid + wait->jumpTo +
                       texts::kWaitRanOutJumpSuffix);
        jumpTo = wait->jumpTo;
        break;
      }
      log_.AppendLog(std::string(texts::kWaitRanOutPrefix) + took + texts::kWaitRanOutStopSuffix);
      ++state_.waitStops;
      // Ends the run as F4 does; with no controller the pass ends all the same.
      if (onWaitStop_) onWaitStop_();
      return false;
    }
    if (!spare) log_.SetSpareTime(true);
    spare = true;
    const int64_t nextUs = pace.NextLookUs(lookStartUs, lookEndUs, seen.thorough);
    const int64_t next = std::min(deadline, nextUs / 1000 + (nextUs % 1000 > 0 ? 1 : 0));
    if (!synth_.WaitUntil(next, stopped)) {
      endSpare();
      return false;
    }
  }
  // The next row's pause counts from the end of the wait.
  synth_.RestartTimeline();
  return true;
}

bool PlaybackPass::PlaceWindow(const MacroRows& rows, int r, const std::function<bool()>& stopped) {
  const std::string process = rows.CellText(r, kColParam1);
  const int32_t top = TextToInt(rows.CellText(r, kColX));
  const int32_t left = TextToInt(rows.CellText(r, kColY));
  const PlaceOutcome outcome = placer_ ? placer_->Place(process, top, left, stopped) : PlaceOutcome::NoWindow;
  switch (outcome) {
    case PlaceOutcome::Placed: log_.AppendLog(texts::kDidPlace); break;
    case PlaceOutcome::NoWindow:
      log_.AppendLog(std::string(texts::kPlaceNoWindowPrefix) + process + texts::kPlaceNoWindowSuffix);
      break;
    case PlaceOutcome::NotMoved:
      log_.AppendLog(std::string(texts::kPlaceNotMovedPrefix) + process + texts::kPlaceNotMovedSuffix);
      break;
    case PlaceOutcome::Stopped: return false;
  }
  return true;
}

}  // namespace xs
