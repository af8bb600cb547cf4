#pragma once
// xingsuo-play's core: a macro file played from the console with the window's playback graph.
// The platform supplies the ports (input, event loop, hot keys, windows) and routes its events
// (F4, the repetition timer, Ctrl+C and SIGTERM) to the player; log lines go to standard output.
//
// Exit codes: 0 the run ended by itself; 3 stopped by F4 or by the mouse-move option (a stop the
// pass made itself); 4 a wait ran out with "停止运行"; 130 Ctrl+C; 143 SIGTERM; 1 a bad file or
// bad arguments; 2 no way to send input; 5 the system refused some of the run's input (before any
// other code that also applies).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "log/StatusLog.h"
#include "macrofile/MacroFile.h"
#include "operations/FlowRows.h"
#include "operations/OperationList.h"
#include "playback/OwnHotKeys.h"
#include "playback/Playback.h"
#include "placement/PositionBook.h"
#include "placement/WindowLocator.h"
#include "playback/RunState.h"
#include "playback/WindowPlacer.h"
#include "player/ConsoleViews.h"
#include "ports/EventLoop.h"
#include "ports/HotKeys.h"
#include "ports/InputBackend.h"
#include "ports/ScreenReader.h"
#include "ports/WindowSystem.h"
#include "store/Records.h"
#include "store/Store.h"

namespace xs {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitNoInput = 2;
inline constexpr int kExitStopped = 3;
inline constexpr int kExitWaitRanOut = 4;
inline constexpr int kExitInputRefused = 5;
inline constexpr int kExitInterrupt = 130;  // 128 + SIGINT, as shells report it
inline constexpr int kExitTerminate = 143;  // 128 + SIGTERM

enum class StopSignal { Interrupt, Terminate };

// What the platform's event loop calls, inside its waits and pumps only.
class PlayerEvents {
 public:
  virtual ~PlayerEvents() = default;
  virtual void OnHotKey(int id) = 0;
  virtual void OnTimerTick() = 0;
  virtual void OnStopSignal(StopSignal signal) = 0;
};

struct PlayerPorts {
  InputBackend& input;
  EventLoop& loop;
  HotKeys& hotKeys;
  WindowSystem& windows;
};

class PlayerSystem {
 public:
  virtual ~PlayerSystem() = default;
  // Connects to the system's input. False, with a message in `error`, when it offers no way to
  // send input (no display, or the display lacks the input extension).
  virtual bool Connect(std::string& error) = 0;
  // After a successful Connect.
  virtual PlayerPorts Ports() = 0;
  // The events go to `events` from now on (nullptr: nowhere). A stop signal that came earlier
  // is kept and delivered at the next wait or pump.
  virtual void Route(PlayerEvents* events) = 0;
  // Where colour and image waits look, after a successful Connect; nullptr where the platform
  // reads no screen (such waits then run out).
  virtual ScreenReader* Screen() { return nullptr; }
};

using MacroReader = std::function<MacroReadResult(const std::string& utf8Path)>;

// The whole program after the platform's start: arguments, file, dry run or a real run. Returns
// the exit code. `read` reads the file (tests give another).
int RunPlayer(std::span<const std::string> args, ConsoleOut& out, PlayerSystem& system, const MacroReader& read);
int RunPlayer(std::span<const std::string> args, ConsoleOut& out, PlayerSystem& system);

// The macros that "运行宏" rows of FILE play: the files NAME.json beside it (the name as "导出"
// writes it), each read once.
class FileMacroCalls final : public MacroCalls {
 public:
  FileMacroCalls(const std::string& file, MacroReader read);
  std::optional<CalledMacro> Find(std::string_view name) override;

 private:
  std::string folder_;
  MacroReader read_;
  std::vector<CalledMacro> read_files_;
};

// One run of a macro that was read and planned: the window's playback graph over the ports.
class Player final : public PlayerEvents {
 public:
  // `played`: the settings as the run plays them (RunPlan).
  Player(const MacroDocument& macro, const MacroSettings& played, PlayerSystem& system, ConsoleOut& out);
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays until the run ends by itself or is stopped; releases whatever it holds; returns the
  // exit code.
  int Run();

  void OnHotKey(int id) override;
  void OnTimerTick() override;
  void OnStopSignal(StopSignal signal) override;

  RunState& State() { return state_; }
  // Where colour and image waits look (RunPlayer gives the system's); none: they run out.
  void SetScreenReader(ScreenReader* screen) { playback_.pass.SetScreenReader(screen); }
  // Where its calls find their macros; `name` is the file's macro (a call back to it is a cycle).
  void SetMacroCalls(MacroCalls* calls, std::string name) {
    playback_.pass.SetMacroCalls(calls, [name] { return name; });
  }

 private:
  enum class StopReason { None, HotKey, Interrupt, Terminate };
  void NoteStop(StopReason reason);

  PlayerSystem& system_;
  PlayerPorts ports_;
  ConsoleOut& out_;
  MacroSettings played_;
  ConsoleViews views_;
  StatusLog log_;
  RunState state_;
  Store store_;  // never connected: the rows are only shown, never stored
  OperationList list_;
  // "窗口复位" rows find and move the program's window as the main program does.
  WindowLocator locator_;
  PositionBook positions_;
  WindowPlacer placer_;
  // F4 goes through it: a row that sends F4 reaches the target instead of stopping the run.
  OwnHotKeys ownHotKeys_;
  Playback playback_;
  // The pictures of the file's "等待图像" rows, by row: the list is on no store to fetch them from.
  std::vector<std::vector<uint8_t>> pictures_;
  StopReason stopReason_ = StopReason::None;
};

}  // namespace xs
