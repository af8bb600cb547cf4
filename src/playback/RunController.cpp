#include "playback/RunController.h"

#include <cstdint>
#include <string>

#include "playback/OwnSettings.h"
#include "playback/Texts.h"
#include "util/TextToInt.h"

namespace xs {

RunController::RunController(RunState& state, PlaybackPass& pass, InputSynth& synth, RepeatTimer& timer,
                             EventLoop& loop, Views& views, StatusLog& log, RunPace& pace, MouseWatch& watch,
                             std::string idleTitle)
    : state_(state),
      pass_(pass),
      synth_(synth),
      timer_(timer),
      loop_(loop),
      views_(views),
      log_(log),
      pace_(pace),
      watch_(watch),
      idleTitle_(std::move(idleTitle)) {
  watch_.SetOnTaken([this] { StopForMouse(); });
  pass_.SetOnWaitStop([this] { Stop(); });
}

void RunController::RegisterHotKeys(HotKeys& hotKeys) {
  state_.startHotKeyId = hotKeys.Register(kVkF3);
  state_.stopHotKeyId = hotKeys.Register(kVkF4);
  state_.recordHotKeyId = hotKeys.Register(kVkF2);
}

void RunController::OnHotKey(int id) {
  // 0 is what a failed registration left in the id: it names no hot key.
  if (id == 0) return;
  if (id == state_.startHotKeyId) Start();
  if (id == state_.stopHotKeyId) Stop();
}

bool RunController::RunActive() const { return state_.running == 1 || state_.countedRunActive; }

void RunController::Start(int64_t notBeforeMs) {
  if (Busy()) return;
  if (const char* refusal = StartRefusal()) {
    views_.ShowMessage(refusal, MessageIcon::Error);
    return;
  }
  pass_.PlayFromList();
  if (RefusedByFlow() || !WaitForStart(notBeforeMs)) return;
  switch (static_cast<RunMode>(views_.Selection(Control::RunMode))) {
    case RunMode::InfiniteLoop: StartLoop(state_.loopInterval); return;
    case RunMode::CustomCount: RunCounted(*ParseInt32(views_.Text(Control::RunCount))); return;
  }
}

const char* RunController::StartRefusal() const {
  switch (static_cast<RunMode>(views_.Selection(Control::RunMode))) {
    case RunMode::InfiniteLoop: return state_.loopInterval <= 0 ? texts::kBadLoopInterval : nullptr;
    case RunMode::CustomCount: {
      const auto count = ParseInt32(views_.Text(Control::RunCount));
      return !count || *count <= 0 ? texts::kBadRunCount : nullptr;
    }
  }
  return nullptr;
}

void RunController::StartCounted(int32_t count) {
  if (Busy() || count <= 0) return;
  pass_.PlayFromList();
  if (RefusedByFlow()) return;
  RunCounted(count);
}

bool RunController::StartStored(CalledMacro macro, std::optional<int32_t> count, int64_t notBeforeMs) {
  if (Busy()) return false;
  const MacroSettings settings = macro.settings;
  const bool counted = count || !settings.loop;
  if (counted ? count.value_or(settings.count) <= 0 : settings.loopIntervalMs <= 0) {
    log_.AppendLog(std::string(texts::kStoredRunBadSettingsPrefix) + macro.name + texts::kStoredRunBadSettingsSuffix);
    return false;
  }
  pass_.PlayFromStore(std::move(macro));
  if (RefusedByFlow()) {
    pass_.PlayFromList();
    return false;
  }
  if (!WaitForStart(notBeforeMs)) return false;
  // The run's seed, its random source and its mouse watch come from the macro's own options.
  const OwnSettings own(state_, settings);
  if (counted) {
    RunCounted(count.value_or(settings.count));
  } else {
    StartLoop(settings.loopIntervalMs);
  }
  return true;
}

bool RunController::RefusedByFlow() {
  // In the log only: a run started by a timed start or a play key has no one at the screen.
  const auto fault = pass_.FlowFaultNow();
  if (!fault) return false;
  log_.AppendLog(*fault);
  ++state_.flowFaults;
  return true;
}

bool RunController::WaitForStart(int64_t notBeforeMs) {
  if (notBeforeMs <= synth_.NowMs()) return true;
  // The macro to play is kept aside: a run begun by a handler during the wait sets its own.
  const std::optional<CalledMacro> stored = pass_.FromStore() ? std::optional(*pass_.FromStore()) : std::nullopt;
  synth_.WaitUntil(notBeforeMs, [this] { return Busy(); });
  if (Busy()) return false;
  if (stored) {
    pass_.PlayFromStore(*stored);
  } else {
    pass_.PlayFromList();
  }
  return true;
}

void RunController::StartLoop(int32_t loopInterval) {
  timer_.SetPeriod(pace_.LoopIntervalMs(loopInterval));  // the first pass comes with the first tick
  views_.SetTitle(views_.Title() + texts::kRunningMark);
  log_.AppendLog(texts::kRunStarted);
  state_.running = 1;
  BeginRun();
}

void RunController::BeginRun() {
  const uint64_t seed = pace_.Begin();
  if (pace_.Jitters()) log_.AppendLog(texts::kSeedPrefix + std::to_string(seed) + "....\r\n");
  if (state_.options.stopOnMouseMove) {
    watch_.Arm();
  } else {
    watch_.Disarm();
  }
}

void RunController::EndRun() {
  watch_.Disarm();
  pass_.RunOver();
}

void RunController::StopForMouse() {
  log_.AppendLog(texts::kStoppedOnMouseMove);
  Stop();
}

void RunController::RunCounted(int32_t count) {
  const uint64_t epoch = state_.stopEpoch;
  state_.countedRunActive = true;
  state_.passesPlanned = count;
  state_.passCountAtRunStart = state_.passCount;
  BeginRun();
  // Across its passes: a paint between two passes would fall between two rows of input.
  const StatusLog::PaintHold hold(log_);
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) {
      // An empty list or a list of key rows never waits: let a stop in between passes.
      loop_.PumpPending();
      if (state_.stopEpoch != epoch) break;
    }
    if (!pass_.Run()) break;
  }
  // After a stop the flag is no longer this run's: a start nested in the pump above may own it.
  if (state_.stopEpoch == epoch) {
    state_.countedRunActive = false;
    // Told while the run's macro is still known.
    if (onCountedRunDone_) onCountedRunDone_();
    EndRun();
    // A button a "按下" holds stays down (F4 lets it go); a key never should.
    synth_.ReleaseHeldKeys();
  }
}

void RunController::Stop() {
  if (!RunActive()) {
    // Nothing to stop; but a counted run that ended on a "按下" may have left a button down, and
    // F4 is where the user reaches for it.
    synth_.ReleaseHeldInput();
    return;
  }
  ++state_.stopEpoch;  // the pass and the counted loop see this and return
  EndRun();
  timer_.SetPeriod(0);
  if (state_.running == 1) views_.SetTitle(idleTitle_);
  synth_.ReleaseHeldInput();
  log_.AppendLog(texts::kRunStopped);
  state_.running = 0;
  state_.countedRunActive = false;
  state_.passCount = 0;
}

void RunController::OnTimerTick() {
  // Only a run arms the timer; a stray tick must not play the macro. A tick inside a pass's wait
  // is dropped by the pass itself (passes never nest).
  if (state_.running != 1) return;
  pass_.Run();
}

void RunController::OnClosing() { Stop(); }

}  // namespace xs
