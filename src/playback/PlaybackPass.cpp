#include "playback/PlaybackPass.h"

#include <algorithm>
#include <span>
#include <string>

#include "operations/Texts.h"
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

bool PlaybackPass::Run() {
  if (state_.passActive) return false;  // passes never nest
  PassActiveScope active(state_.passActive);
  const StatusLog::PaintHold hold(log_);
  synth_.RestartTimeline();
  const uint64_t epoch = state_.stopEpoch;
  const auto stopped = [this, epoch] { return state_.stopEpoch != epoch; };

  // Wraps like the 32-bit counter it is instead of overflowing.
  state_.passCount = static_cast<int32_t>(static_cast<uint32_t>(state_.passCount) + 1u);
  const int n = list_.RowCount();  // rows added during the pass wait for the next one
  int32_t button = 0;
  int32_t action = 0;
  // Each kind test rereads the kind cell: a row deleted during a pause lets the row that moved up
  // into its place meet the remaining tests. Cells are read by value, never held across a wait.
  const auto kindIs = [this](int r, const char* kind) { return list_.CellText(r, kColKind) == kind; };
  const auto number = [this](int r, int column) { return TextToInt(list_.CellText(r, column)); };
  // The user may have taken the mouse while the loop waited for this pass.
  watch_.Check();
  if (stopped()) return false;
  state_.rowsInPass = n;
  // Whatever ends the pass, the tip no longer names a row.
  struct RowShown {
    int32_t& row;
    ~RowShown() { row = 0; }
  } shown{state_.rowPlaying};
  for (int r = 0; r < n; ++r) {
    state_.rowPlaying = r + 1;
    timer_.SetPeriod(0);
    list_.MarkPlaying(r);
    // Input the system refuses is said as such, and the pass goes on with the next row.
    if (kindIs(r, texts::kKindMove)) {
      const ScreenPoint to = pace_.MoveTarget(number(r, kColX), number(r, kColY));
      if (synth_.MoveCursorTo(to.x, to.y)) {
        watch_.NoteRunMoved();
      } else {
        RowRefused(texts::kCursorMoveRefused);
      }
      if (!synth_.Pause(pace_.WaitMs(state_.pauseAfterMoveClickMs), stopped)) return false;
    }
    if (kindIs(r, texts::kKindClick)) {
      MatchEntry(texts::kMouseButtons, list_.CellText(r, kColParam1), button);
      MatchEntry(texts::kMouseActions, list_.CellText(r, kColParam2), action);
      if (synth_.SendMouseButton(button, action)) {
        log_.AppendLog(texts::kDidMouse);
      } else {
        RowRefused(texts::kMouseRefused);
      }
      if (!synth_.Pause(pace_.WaitMs(state_.pauseAfterMoveClickMs), stopped)) return false;
    }
    if (kindIs(r, texts::kKindDelay)) {
      if (!synth_.Pause(pace_.WaitMs(number(r, kColDelay)), stopped)) return false;
      log_.AppendLog(texts::kDidDelay);
    }
    if (kindIs(r, texts::kKindKeys)) {
      if (synth_.PressKeys(number(r, kColParam1), number(r, kColParam2), number(r, kColParam3))) {
        log_.AppendLog(texts::kDidKeys);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    for (const bool down : {true, false}) {
      if (!kindIs(r, down ? texts::kKindKeyDown : texts::kKindKeyUp)) continue;
      if (synth_.SendKey(number(r, kColParam1), down)) {
        log_.AppendLog(texts::kDidKeys);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    if (kindIs(r, texts::kKindWheel)) {
      if (synth_.TurnWheel(number(r, kColParam1))) {
        log_.AppendLog(texts::kDidWheel);
      } else {
        RowRefused(texts::kMouseRefused);
      }
    }
    if (kindIs(r, texts::kKindText)) {
      if (synth_.TypeText(list_.CellText(r, kColParam1))) {
        log_.AppendLog(texts::kDidText);
      } else {
        RowRefused(texts::kKeysRefused);
      }
    }
    if (kindIs(r, texts::kKindPlace) && !PlaceWindow(r, stopped)) return false;
    if (WaitKindOf(list_.CellText(r, kColKind)) && !PlayWait(r, stopped)) return false;
    // Key rows have no wait: without this a stop could not reach a macro of key rows.
    synth_.PumpMessages();
    watch_.Check();
    if (stopped()) return false;
  }
  timer_.SetPeriod(state_.running == 1 ? pace_.LoopIntervalMs(state_.loopInterval) : 0);
  log_.AppendLog(std::string(texts::kPassCountPrefix) + IntToText(state_.passCount) + "\r\n");
  return true;
}

void PlaybackPass::RowRefused(const char* line) {
  log_.AppendLog(line);
  // What the run held for later rows may never be released by them now.
  synth_.ReleaseHeldInput();
}

bool PlaybackPass::PlayWait(int r, const std::function<bool()>& stopped) {
  // Read now, never across a look: handlers run inside the wait and may edit the list.
  const std::optional<WaitSpec> wait = list_.WaitOf(r);
  // A row that does not read as a wait (a store edited by hand) waits for nothing.
  if (!wait) return true;
  Image picture;
  if (wait->kind == WaitKind::Image) {
    // Decoded once per row and pass, not per look.
    const std::vector<uint8_t> png = pictures_ ? pictures_(r) : std::vector<uint8_t>{};
    if (std::optional<Image> decoded = DecodePng(png)) picture = std::move(*decoded);
  }
  WaitLook look(*wait, std::move(picture), screen_, windows_);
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
    const int64_t lookStart = synth_.NowMs();
    const WaitLook::Seen seen = look.Look();
    const int64_t lookEnd = synth_.NowMs();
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
      log_.AppendLog(std::string(texts::kWaitRanOutPrefix) + took + texts::kWaitRanOutStopSuffix);
      ++state_.waitStops;
      // Ends the run as F4 does; with no controller the pass ends all the same.
      if (onWaitStop_) onWaitStop_();
      return false;
    }
    if (!spare) log_.SetSpareTime(true);
    spare = true;
    const int64_t next = std::min(deadline, lookEnd + WaitLookGapMs(wait->kind, lookEnd - lookStart));
    if (!synth_.WaitUntil(next, stopped)) {
      endSpare();
      return false;
    }
  }
  // The next row's pause counts from the end of the wait.
  synth_.RestartTimeline();
  return true;
}

bool PlaybackPass::PlaceWindow(int r, const std::function<bool()>& stopped) {
  const std::string process = list_.CellText(r, kColParam1);
  const int32_t top = TextToInt(list_.CellText(r, kColX));
  const int32_t left = TextToInt(list_.CellText(r, kColY));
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
