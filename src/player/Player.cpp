#include "player/Player.h"

#include <cstdint>

#include "macros/MacroNames.h"
#include "operations/Labels.h"
#include "player/Format.h"
#include "player/RunPlan.h"
#include "player/Texts.h"
#include "playback/RunController.h"
#include "util/TextToInt.h"

namespace xs {

int RunPlayer(std::span<const std::string> args, ConsoleOut& out, PlayerSystem& system, const MacroReader& read) {
  const PlayerArgsResult parsed = ParsePlayerArgs(args);
  if (!parsed.options) {
    out.ErrorLine(std::string(texts::kPlayerName) + ": " + parsed.error);
    out.ErrorLine(texts::kPlayerUsage);
    return kExitBadInput;
  }
  const PlayerOptions& options = *parsed.options;
  if (options.help) {
    out.Line(texts::kPlayerUsage);
    return kExitDone;
  }

  const MacroReadResult file = read(options.file);
  if (!file.macro) {
    out.ErrorLine(Format(texts::kBadFilePrefix, options.file.c_str()) + file.error);
    return kExitBadInput;
  }
  const RunPlan plan = PlanRun(file.macro->settings, options);
  // Everything the run could trip over, its calls' files included, before anything is sent.
  FileMacroCalls calls(options.file, read);
  if (const auto fault = CheckFlow(StoredRows(file.macro->rows), file.macro->name, &calls)) {
    std::string line = FlowFaultLine(*fault);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
    out.ErrorLine(line);
    return kExitBadInput;
  }

  // A dry run needs no display: it sends nothing.
  if (options.dryRun) {
    for (const std::string& line : DryRunLines(file.macro->rows, plan.settings)) out.Line(line);
    return kExitDone;
  }

  std::string error;
  if (!system.Connect(error)) {
    out.ErrorLine(std::string(texts::kPlayerName) + ": " + error);
    return kExitNoInput;
  }
  Player player(*file.macro, plan.settings, system, out);
  player.SetScreenReader(system.Screen());
  player.SetMacroCalls(&calls, file.macro->name);
  return player.Run();
}

int RunPlayer(std::span<const std::string> args, ConsoleOut& out, PlayerSystem& system) {
  return RunPlayer(args, out, system, [](const std::string& path) { return ReadMacroFile(path); });
}

FileMacroCalls::FileMacroCalls(const std::string& file, MacroReader read) : read_(std::move(read)) {
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) folder_ = file.substr(0, slash + 1);
}

std::optional<CalledMacro> FileMacroCalls::Find(std::string_view name) {
  for (const CalledMacro& m : read_files_)
    if (SameLabel(m.name, name)) return m;
  const MacroReadResult file = read_(folder_ + FileNameFor(name));
  if (!file.macro) return std::nullopt;
  // Known by the name the calls give it: a cycle is found by the names the rows write.
  read_files_.push_back({std::string(name), std::make_shared<StoredRows>(file.macro->rows), file.macro->settings});
  return read_files_.back();
}

Player::Player(const MacroDocument& macro, const MacroSettings& played, PlayerSystem& system, ConsoleOut& out)
    : system_(system),
      ports_(system.Ports()),
      out_(out),
      played_(played),
      views_(out),
      log_(views_),
      list_(store_, views_, log_),
      locator_(ports_.windows, views_),
      positions_(store_, views_, locator_, ports_.windows),
      placer_(locator_, positions_, ports_.loop),
      ownHotKeys_(ports_.hotKeys),
      playback_(list_, log_, state_, ports_.input, ports_.loop, views_, std::string()) {
  playback_.pass.SetWindowPlacer(&placer_);
  playback_.pass.SetWindowSystem(&ports_.windows);
  playback_.synth.SetOwnHotKeys(&ownHotKeys_);
  for (const StoredOperation& r : macro.rows) {
    list_.AppendOperation(r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay, 0, r.label);
    pictures_.push_back(r.png);
  }
  // The list is never edited here: its rows are the file's, in the file's order.
  playback_.pass.SetWaitPictures([this](int row) {
    return row >= 0 && static_cast<size_t>(row) < pictures_.size() ? pictures_[static_cast<size_t>(row)]
                                                                     : std::vector<uint8_t>{};
  });
  system_.Route(this);
}

Player::~Player() { system_.Route(nullptr); }

int Player::Run() {
  // The run mode and count as the settings page would hold them, the interval as RunSettings.
  views_.SetSelection(Control::RunMode, static_cast<int>(played_.loop ? RunMode::InfiniteLoop : RunMode::CustomCount));
  views_.SetText(Control::RunCount, IntToText(played_.count));
  state_.loopInterval = played_.loopIntervalMs;
  state_.pauseAfterMoveClickMs = played_.pauseAfterMoveClickMs;
  state_.options = PlaybackOptionsOf(played_);

  // F4 only: F3 would start nothing here, and a grab takes the key from every other program.
  state_.stopHotKeyId = ownHotKeys_.Register(kVkF4);
  if (state_.stopHotKeyId == 0) out_.ErrorLine(texts::kF4Taken);

  // A stop that came before the start is seen before anything is sent.
  ports_.loop.PumpPending();
  const uint64_t epoch = state_.stopEpoch;
  const int messagesBefore = views_.MessagesShown();
  const int refusalsBefore = views_.RefusalsLogged();
  const int32_t waitStopsBefore = state_.waitStops;
  if (stopReason_ == StopReason::None) {
    playback_.runs.Start();
    // A counted run is over when Start returns; a loop runs on the repetition timer until a stop.
    // In day-long slices: a deadline of "never" would overflow a clock's unit conversions.
    constexpr int64_t kSliceMs = 24LL * 60 * 60 * 1000;
    while (state_.running == 1)
      ports_.loop.WaitUntil(ports_.loop.NowMs() + kSliceMs, [this] { return state_.running != 1; });
  }
  // A counted run that ended on a "按下" row still holds that button.
  playback_.synth.ReleaseHeldInput();

  // A failure is never told as success, and outweighs how the run ended.
  if (views_.RefusalsLogged() != refusalsBefore) return kExitInputRefused;
  // The wait's stop is the run's own: no key or signal of the user's comes with it.
  if (state_.waitStops != waitStopsBefore) return kExitWaitRanOut;
  switch (stopReason_) {
    case StopReason::Interrupt: return kExitInterrupt;
    case StopReason::Terminate: return kExitTerminate;
    case StopReason::HotKey: return kExitStopped;
    case StopReason::None: break;
  }
  // Run control refused to start (its message went to standard error).
  if (views_.MessagesShown() != messagesBefore) return kExitBadInput;
  // A stop made by the playback itself, not by a key or a signal of ours.
  return state_.stopEpoch != epoch ? kExitStopped : kExitDone;
}

void Player::NoteStop(StopReason reason) {
  // The first reason is the one the exit code tells.
  if (stopReason_ == StopReason::None) stopReason_ = reason;
}

void Player::OnHotKey(int systemId) {
  const int id = ownHotKeys_.IdOf(systemId);
  if (id != 0 && id == state_.stopHotKeyId) NoteStop(StopReason::HotKey);
  playback_.runs.OnHotKey(id);
}

void Player::OnTimerTick() { playback_.runs.OnTimerTick(); }

void Player::OnStopSignal(StopSignal signal) {
  NoteStop(signal == StopSignal::Interrupt ? StopReason::Interrupt : StopReason::Terminate);
  playback_.runs.Stop();
}

}  // namespace xs
