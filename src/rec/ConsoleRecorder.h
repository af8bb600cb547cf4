#pragma once
// xingsuo-rec's core: the user's mouse and keyboard recorded through the window's recorder into a
// macro file. The platform supplies the ports (input hooks, event loop, hot keys, windows) and
// routes F2, Ctrl+C and SIGTERM here; each row is listed on standard output as it is made.
//
// The file is written before anything is recorded (so a file that cannot be written is said at
// once), again every second while rows come (a killed recorder leaves the last whole file) and at
// the end, each time as "导出" writes it: a temporary file renamed into place.
//
// Exit codes: 0 the recording ended (F2, Ctrl+C, SIGTERM) and the file is written; 1 bad
// arguments or the file cannot be written; 2 no way to record.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "macrofile/MacroFile.h"
#include "placement/WindowLocator.h"
#include "player/ConsoleViews.h"
#include "player/Player.h"
#include "ports/EventLoop.h"
#include "ports/HotKeys.h"
#include "ports/InputHooks.h"
#include "ports/WindowSystem.h"
#include "rec/RecArgs.h"
#include "rec/RecordedRows.h"
#include "recording/Recorder.h"

namespace xs {

struct RecorderPorts {
  InputHooks& hooks;
  EventLoop& loop;
  HotKeys& hotKeys;
  WindowSystem& windows;
};

class RecorderSystem {
 public:
  virtual ~RecorderSystem() = default;
  // Connects to the system's input. tellSynthetic: the input that programs send must be told from
  // the user's. False, with a message in `error`, when the system offers no way to record.
  virtual bool Connect(bool tellSynthetic, std::string& error) = 0;
  // After a successful Connect.
  virtual RecorderPorts Ports() = 0;
  // As PlayerSystem::Route: F2's id, Ctrl+C and SIGTERM go to `events`; a signal that came
  // earlier is delivered at the next wait or pump.
  virtual void Route(PlayerEvents* events) = 0;
};

using MacroWriter = std::function<bool(const std::string& utf8Path, const MacroDocument& macro, std::string* error)>;

// The whole program after the platform's start. defaultName: the macro's name without --name
// ("录制 YYYY-MM-DD HH:MM:SS" at the start); `write` writes the file (tests may give another).
int RunRecorder(std::span<const std::string> args, ConsoleOut& out, RecorderSystem& system,
                const std::function<std::string()>& defaultName, const MacroWriter& write);
int RunRecorder(std::span<const std::string> args, ConsoleOut& out, RecorderSystem& system,
                const std::function<std::string()>& defaultName);

// Forwards to the system's windows; the first time a click or a wheel turn lands on a window
// that does not say which process it belongs to, says so once (it gets no "窗口复位" row).
class ProcessNoticeWindows final : public WindowSystem {
 public:
  ProcessNoticeWindows(WindowSystem& system, ConsoleOut& out) : system_(system), out_(out) {}

  std::optional<std::vector<ProcessEntry>> Processes() override { return system_.Processes(); }
  std::vector<WindowHandle> TopLevelWindows() override { return system_.TopLevelWindows(); }
  bool IsWindow(WindowHandle w) override { return system_.IsWindow(w); }
  bool IsVisible(WindowHandle w) override { return system_.IsVisible(w); }
  uint32_t ProcessIdOf(WindowHandle w) override { return system_.ProcessIdOf(w); }
  std::string WindowTitle(WindowHandle w) override { return system_.WindowTitle(w); }
  std::optional<ScreenRect> GetRect(WindowHandle w) override { return system_.GetRect(w); }
  bool Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) override {
    return system_.Move(w, x, y, width, height);
  }
  WindowHandle TopLevelWindowAt(int32_t x, int32_t y) override;
  WindowHandle ForegroundWindow() override { return system_.ForegroundWindow(); }
  uint32_t OwnProcessId() override { return system_.OwnProcessId(); }

 private:
  WindowSystem& system_;
  ConsoleOut& out_;
  bool said_ = false;
};

// One recording from the start of the hooks to the written file.
class ConsoleRecording final : public PlayerEvents {
 public:
  ConsoleRecording(const RecOptions& options, std::string name, RecorderSystem& system, ConsoleOut& out,
                   MacroWriter write);
  ~ConsoleRecording() override;
  ConsoleRecording(const ConsoleRecording&) = delete;
  ConsoleRecording& operator=(const ConsoleRecording&) = delete;

  // Records until F2, Ctrl+C or SIGTERM; returns the exit code.
  int Run();

  void OnHotKey(int id) override;
  void OnTimerTick() override {}
  void OnStopSignal(StopSignal signal) override;

  static constexpr int64_t kWriteEveryMs = 1000;

 private:
  enum class StopReason { None, HotKey, Interrupt, Terminate };
  void OnHookEvent(const HookEvent& e);
  bool WriteFile(std::string* error);

  RecOptions options_;
  std::string name_;
  RecorderSystem& system_;
  RecorderPorts ports_;
  ConsoleOut& out_;
  MacroWriter write_;
  ConsoleViews views_;
  ProcessNoticeWindows windows_;
  WindowLocator locator_;
  RecordedRows rows_;
  Recorder recorder_;
  int stopKeyId_ = 0;
  StopReason stopReason_ = StopReason::None;
};

}  // namespace xs
