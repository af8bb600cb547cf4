#include "rec/ConsoleRecorder.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "player/Format.h"
#include "player/Texts.h"
#include "playback/RunController.h"
#include "rec/Texts.h"

namespace xs {

int RunRecorder(std::span<const std::string> args, ConsoleOut& out, RecorderSystem& system,
                const std::function<std::string()>& defaultName, const MacroWriter& write) {
  const RecArgsResult parsed = ParseRecArgs(args);
  if (!parsed.options) {
    out.ErrorLine(std::string(texts::kRecName) + ": " + parsed.error);
    out.ErrorLine(texts::kRecUsage);
    return kExitBadInput;
  }
  const RecOptions& options = *parsed.options;
  if (options.help) {
    out.Line(texts::kRecUsage);
    return kExitDone;
  }
  std::string error;
  if (!system.Connect(!options.includeSynthetic, error)) {
    out.ErrorLine(std::string(texts::kRecName) + ": " + error);
    return kExitNoInput;
  }
  ConsoleRecording recording(options, options.name.value_or(defaultName()), system, out, write);
  return recording.Run();
}

int RunRecorder(std::span<const std::string> args, ConsoleOut& out, RecorderSystem& system,
                const std::function<std::string()>& defaultName) {
  return RunRecorder(args, out, system, defaultName,
                     [](const std::string& path, const MacroDocument& macro, std::string* error) {
                       return WriteMacroFile(path, macro, error);
                     });
}

WindowHandle ProcessNoticeWindows::TopLevelWindowAt(int32_t x, int32_t y) {
  const WindowHandle w = system_.TopLevelWindowAt(x, y);
  if (!said_ && w != kNullWindow && system_.ProcessIdOf(w) == 0) {
    said_ = true;
    char id[32];
    std::snprintf(id, sizeof id, "0x%" PRIxPTR, static_cast<uintptr_t>(w));
    out_.ErrorLine(Format(texts::kRecNoProcess, id));
  }
  return w;
}

namespace {

// The window's recorder leaves the stop key out; F2 ends this one.
RecorderConfig ConfigOf(InputHooks& hooks) { return RecorderConfig{hooks.Metrics(), {HotKey{kVkF2, 0}}}; }

}  // namespace

ConsoleRecording::ConsoleRecording(const RecOptions& options, std::string name, RecorderSystem& system,
                                   ConsoleOut& out, MacroWriter write)
    : options_(options),
      name_(std::move(name)),
      system_(system),
      ports_(system.Ports()),
      out_(out),
      write_(std::move(write)),
      views_(out),
      windows_(ports_.windows, out),
      locator_(windows_, views_),
      rows_(out),
      recorder_(ConfigOf(ports_.hooks), windows_, locator_, rows_) {
  system_.Route(this);
}

ConsoleRecording::~ConsoleRecording() {
  ports_.hooks.Remove();
  if (stopKeyId_ != 0) ports_.hotKeys.Unregister(stopKeyId_);
  system_.Route(nullptr);
}

bool ConsoleRecording::WriteFile(std::string* error) {
  // As the window records: played once, with the recording's own timing (no pause after moves and
  // clicks).
  MacroSettings settings;
  settings.loop = false;
  settings.count = 1;
  settings.pauseAfterMoveClickMs = 0;
  return write_(options_.file, MacroDocument{name_, settings, rows_.Rows()}, error);
}

int ConsoleRecording::Run() {
  std::string error;
  if (!WriteFile(&error)) {
    out_.ErrorLine(std::string(texts::kRecName) + ": " + error);
    return kExitBadInput;
  }
  stopKeyId_ = ports_.hotKeys.Register(kVkF2);
  if (stopKeyId_ == 0) out_.ErrorLine(texts::kRecF2Taken);

  EventLoop& loop = ports_.loop;
  loop.PumpPending();  // a stop that came before the start ends it before anything is recorded
  if (stopReason_ == StopReason::None) {
    if (!ports_.hooks.Install([this](const HookEvent& e) { OnHookEvent(e); })) {
      out_.ErrorLine(std::string(texts::kRecName) + ": " + texts::kRecHooksRefused);
      return kExitNoInput;
    }
    out_.ErrorLine(texts::kRecStarted);
    uint64_t written = rows_.Generation();
    int64_t nextWrite = loop.NowMs() + kWriteEveryMs;
    while (stopReason_ == StopReason::None) {
      loop.WaitUntil(nextWrite, [this] { return stopReason_ != StopReason::None; });
      if (stopReason_ != StopReason::None || loop.NowMs() < nextWrite) continue;
      nextWrite = loop.NowMs() + kWriteEveryMs;
      if (rows_.Generation() == written) continue;
      if (WriteFile(&error)) {
        written = rows_.Generation();
      } else {
        out_.ErrorLine(Format(texts::kRecWriteFailed, error.c_str()));
      }
    }
    // What the system saw before the stop still comes in while the hooks go.
    ports_.hooks.Remove();
    recorder_.Finish(ports_.hooks.NowMs());
  }
  rows_.Finish(stopReason_ == StopReason::Interrupt);
  if (!WriteFile(&error)) {
    out_.ErrorLine(std::string(texts::kRecName) + ": " + error);
    return kExitBadInput;
  }
  out_.ErrorLine(Format(texts::kRecEnded, static_cast<int>(rows_.Rows().size())));
  out_.Line(options_.file);
  return kExitDone;
}

void ConsoleRecording::OnHookEvent(const HookEvent& e) {
  if (!options_.includeSynthetic || !e.injected) {
    recorder_.OnEvent(e);
    return;
  }
  HookEvent taken = e;
  taken.injected = false;
  recorder_.OnEvent(taken);
}

void ConsoleRecording::OnHotKey(int id) {
  if (id != 0 && id == stopKeyId_ && stopReason_ == StopReason::None) stopReason_ = StopReason::HotKey;
}

void ConsoleRecording::OnStopSignal(StopSignal signal) {
  if (stopReason_ != StopReason::None) return;
  stopReason_ = signal == StopSignal::Interrupt ? StopReason::Interrupt : StopReason::Terminate;
}

}  // namespace xs
