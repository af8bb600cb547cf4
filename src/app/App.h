#pragma once
// The composition of the core: every subsystem wired to the ports, and the start-up and shutdown
// sequence. The Win32 adapter makes one App and routes window events to it.
#include <optional>
#include <string>

#include "ports/Clock.h"
#include "ports/HotKeys.h"
#include "log/StatusLog.h"
#include "ports/Views.h"
#include "macros/MacroBook.h"
#include "operations/Editors.h"
#include "operations/OperationList.h"
#include "operations/PlaceEditor.h"
#include "placement/PositionBook.h"
#include "placement/WindowLocator.h"
#include "playback/Playback.h"
#include "playback/RunState.h"
#include "playback/WindowPlacer.h"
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

  // "修改" on the selected row (menu, double click, Enter): the editor the row needs, nullopt when
  // no row is selected or no editor makes its kind (said). The adapter opens that editor, then
  // calls BeginEditSelectedRow.
  std::optional<RowKind> EditorForSelectedRow();
  void BeginEditSelectedRow();
  RowEditor& Editor(RowKind kind);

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
  PositionBook& Positions() { return positions_; }
  RunSettings& Settings() { return settings_; }
  PlaceEditor& Place() { return placeEditor_; }
  MacroBook& Macros() { return macros_; }

 private:
  Ports ports_;
  std::string storePath_;
  Store store_;
  StatusLog log_;
  RunState state_;
  OperationList list_;
  MouseEditor mouseEditor_;
  KeyEditor keyEditor_;
  DelayEditor delayEditor_;
  Playback playback_;
  WindowLocator locator_;
  PositionBook positions_;
  RunSettings settings_;
  WindowPlacer placer_;
  PlaceEditor placeEditor_;
  MacroBook macros_;
};

}  // namespace xs
