#pragma once
// The composition of the core: every subsystem wired to the ports, and the start-up and shutdown
// sequence. The Win32 adapter makes one App and routes window events to it.
#include <optional>
#include <string>

#include "app/LaunchRequest.h"
#include "app/TrayStatus.h"
#include "ports/Clock.h"
#include "ports/HotKeys.h"
#include "ports/InputHooks.h"
#include "ports/ScreenReader.h"
#include "log/StatusLog.h"
#include "ports/Views.h"
#include "macros/MacroBook.h"
#include "macros/MacroTriggers.h"
#include "operations/Editors.h"
#include "operations/FlowRows.h"
#include "operations/OperationList.h"
#include "operations/PlaceEditor.h"
#include "operations/ScreenWaitEditor.h"
#include "operations/WindowWaitEditor.h"
#include "placement/PositionBook.h"
#include "placement/WindowLocator.h"
#include "playback/OwnHotKeys.h"
#include "playback/Playback.h"
#include "playback/RunState.h"
#include "playback/WindowPlacer.h"
#include "recording/RecordingSession.h"
#include "recording/StoredRowSink.h"
#include "settings/HotKeySettings.h"
#include "settings/RunSettings.h"
#include "store/Store.h"

namespace xs {

struct Ports {
  Views& views;
  HotKeys& hotKeys;
  EventLoop& loop;
  InputBackend& input;
  WindowSystem& windows;
  Clock& clock;
  InputHooks& hooks;
};

class App {
 public:
  App(const Ports& ports, std::string storePath);

  // The creation of the main window: hot keys, the first log lines, the store (made when missing),
  // the loop interval and run mode, the list. False when the store could not be opened: the
  // message has been shown and the program should exit with code 0.
  bool OnMainWindowCreated();
  // Closing in any way: acts as a stop, then closes the store.
  void OnMainWindowDestroying();

  void ShowAbout();

  // A request from a command line, this copy's own or a second start's (one copy at a time). Show:
  // answers Shown (the adapter brings the window to the front). Play: Playing is answered for the
  // macro NAME (without regard to case); the run itself begins in PlayRequested, which the adapter
  // calls once the sender has its answer (a counted run plays to its end inside the call). A macro
  // that is not the current one plays as PlayMacro plays it. Nothing here opens a box: a refusal
  // is answered and the log says why.
  LaunchReply OnLaunchRequest(const LaunchRequest& request);
  void PlayRequested();

  // A hot key of the main window, by the id the system reported: the record key (F2 unless
  // changed) toggles a recording; the stop key ends one when it is on; the rest go to the runs.
  void OnHotKey(int systemId);
  // The timed starts' alarm rang.
  void OnAlarm() { triggers_.OnAlarm(); }
  // A macro's play key or timed start: it plays with its own settings, run mode and count; nothing
  // while a run, a pass or a recording is on. The current macro plays as F3 plays it; another one
  // plays its rows as stored, stays out of the list (which keeps the current macro, unmarked) and
  // does not become current.
  // dueSecond (civil seconds): a timed start taken early, whose first input waits for its second.
  void PlayMacro(int64_t macroId, std::optional<int64_t> dueSecond = std::nullopt);
  // The notification-area icon: its look and tip now; the balloon to show once (a counted run
  // that ended by itself); "运行时隐藏到托盘" (kept in 选项), clicked and read.
  TrayStatus Tray();
  std::optional<std::string> TakeBalloon();
  void OnHideToTrayClicked();
  bool HideToTray() const { return hideToTray_; }
  // "取消/F4": ends a recording when one is on, else stops a run.
  void OnCancel();
  // "录制/F2" and F2: ends the recording when one is on. Otherwise (refused during a run) a new
  // macro "录制 YYYY-MM-DD HH:MM:SS", played once without pauses after moves and clicks, becomes
  // current and takes the rows as they are recorded; when the recording cannot start, that macro
  // is deleted and the previous one is current again.
  void ToggleRecording();
  bool Recording() const { return recording_.Active(); }

  // "修改" on the selected row (menu, double click, Enter): the editor the row needs, nullopt when
  // no row is selected or no editor makes its kind (said). The adapter opens that editor (a
  // "窗口复位" row's is page "综合设置区域", which BeginEditSelectedRow shows), then calls
  // BeginEditSelectedRow.
  std::optional<RowKind> EditorForSelectedRow();
  // Whether the selected row is edited on page "综合设置区域" ("窗口复位" and "等待窗口" rows)
  // rather than in an editor window.
  bool SelectedRowEditedOnSettingsPage();
  void BeginEditSelectedRow();
  // The user switched the tab page (or the core did, see BeginEditSelectedRow).
  void OnTabPageChanged();
  RowEditor& Editor(RowKind kind);
  // The mouse editor opened: its boxes as when opened, and its capture key registered: F6, or the
  // first of F7 to F12 that is none of the program's own keys and that no other program holds
  // (none left: the editor says so and the log too). Closed: the key is given back.
  void OnMouseEditorOpened();
  void OnMouseEditorClosed();
  // The capture key's name while the mouse editor is open ("F6"); empty when it has none.
  const std::string& CaptureKeyName() const { return captureKeyName_; }

  const std::string& StorePath() const { return storePath_; }
  Store& GetStore() { return store_; }
  StatusLog& Log() { return log_; }
  OperationList& List() { return list_; }
  MouseEditor& Mouse() { return mouseEditor_; }
  KeyEditor& Keys() { return keyEditor_; }
  DelayEditor& Delay() { return delayEditor_; }
  RunState& State() { return state_; }
  InputSynth& Synth() { return playback_.synth; }
  RunController& Runs() { return playback_.runs; }
  WindowLocator& Locator() { return locator_; }
  // Where colour and image waits look; the platform gives its screen reader (none: such waits
  // are never met and run out).
  void SetScreenReader(ScreenReader* screen) {
    playback_.pass.SetScreenReader(screen);
    screenWaits_.SetScreenReader(screen);
  }
  PositionBook& Positions() { return positions_; }
  RunSettings& Settings() { return settings_; }
  PlaceEditor& Place() { return placeEditor_; }
  ScreenWaitEditor& ScreenWaits() { return screenWaits_; }
  WindowWaitEditor& WindowWaits() { return windowWaits_; }
  MacroBook& Macros() { return macros_; }
  HotKeySettings& HotKeyOptions() { return hotKeys_; }
  MacroTriggers& Triggers() { return triggers_; }

 private:
  Ports ports_;
  // Every hot key goes through it: a macro's key rows set aside the keys they send.
  OwnHotKeys ownHotKeys_;
  std::string storePath_;
  Store store_;
  StatusLog log_;
  RunState state_;
  OperationList list_;
  // "运行宏" rows play the book's macros as stored.
  StoreMacroCalls calls_{store_};
  MouseEditor mouseEditor_;
  KeyEditor keyEditor_;
  DelayEditor delayEditor_;
  Playback playback_;
  WindowLocator locator_;
  PositionBook positions_;
  RunSettings settings_;
  WindowPlacer placer_;
  PlaceEditor placeEditor_;
  ScreenWaitEditor screenWaits_;
  WindowWaitEditor windowWaits_;
  MacroBook macros_;
  HotKeySettings hotKeys_;
  MacroTriggers triggers_;
  StoredRowSink recordSink_;
  RecordingSession recording_;  // after its sink: the session flushes into it when destroyed
  bool started_ = false;                   // the start-up sequence has run and the store is open
  std::optional<LaunchRequest> requested_;  // a play answered Playing, not begun yet
  int64_t requestedId_ = 0;                 // its macro
  std::optional<std::string> balloon_;
  bool hideToTray_ = false;
  int captureKeyId_ = 0;  // the mouse editor's capture key while it is open; 0: none
  std::string captureKeyName_;
};

}  // namespace xs
