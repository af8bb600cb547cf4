#pragma once
// The loop interval, the run mode and the run count of the current macro: shown, edited and stored.
#include "log/StatusLog.h"
#include "ports/Views.h"
#include "playback/RunState.h"
#include "store/Store.h"

namespace xs {

class RunSettings {
 public:
  RunSettings(Store& store, Views& views, StatusLog& log, RunState& state);

  // Start-up: loopInterval from the store into memory and 编辑框4, then the stored run mode and
  // count into their controls (no reminder line).
  void LoadAtStartup();
  // Another macro became current: its settings go into memory and the controls, as at start-up,
  // and "修改" and "设置" store them for it from now on.
  void ShowMacro(int64_t macroId);

  void SaveLoopInterval();   // "修改"
  void SaveRunMode();        // "设置"
  void OnRunModeSelected();  // the user picked an entry of 组合框2
  void OnTabPageChanged();
  void LoadRunMode();

 private:
  Store& store_;
  Views& views_;
  StatusLog& log_;
  RunState& state_;
  int64_t macroId_ = kFirstMacroId;
};

}  // namespace xs
