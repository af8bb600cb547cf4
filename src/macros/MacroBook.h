#pragma once
// The macros of page "宏管理": the list of them, which one is current, and the buttons that make,
// rename, copy, delete, switch, import and export them; and the options of the current macro.
// The current macro is what page 0 shows, the editors add to and a run plays; its interval, mode
// and count show on page "综合设置区域".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/StatusLog.h"
#include "macrofile/MacroFile.h"
#include "operations/OperationList.h"
#include "playback/RunState.h"
#include "ports/Views.h"
#include "settings/RunSettings.h"
#include "store/Store.h"

namespace xs {

enum MacroColumn : int {
  kMacroColName = 0,      // "名称", the current one marked
  kMacroColRowCount = 1,  // "操作数"
  kMacroColModified = 2,  // "修改时间"
  kMacroColSchedule = 3,  // "定时启动"
  kMacroColumnCount = 4,
};

class MacroTriggers;

class MacroBook {
 public:
  MacroBook(Store& store, Views& views, StatusLog& log, RunState& state, OperationList& list, RunSettings& settings);

  // Start-up, once the store is open: the macro chosen last time (the first one when it is gone)
  // becomes current, without a log line.
  void LoadAtStartup();
  int64_t CurrentMacro() const { return current_; }
  // The current macro's name as the list knows it (empty before start-up).
  std::string CurrentName() const;

  // The macro list. A cell outside it reads as the empty text.
  int RowCount() const { return static_cast<int>(macros_.size()); }
  const std::string& CellText(int row, int column) const;
  // Page "宏管理" shown: the counts and times are read again.
  void OnTabPageChanged();

  // Buttons; each acts on the macro selected in the list where it needs one, and says why in a
  // message box when it cannot act.
  void OnNew();          // "新建"
  void OnRename();       // "重命名"
  void OnCopy();         // "复制宏"
  void OnDelete();       // "删除宏"
  void OnMakeCurrent();  // "设为当前"
  void OnImport();       // "导入"
  void OnExport();       // "导出"
  // "保存选项": the pause, speed, random offsets and the mouse-move stop, each checked, for the
  // current macro; the seed the macro carries is kept.
  void OnSaveOptions();
  // The selected macro's play key ("设置" beside "播放热键") and timed start ("保存定时"); the
  // controls show the selected macro's when the selection changes.
  void OnSavePlayKey();
  void OnSaveSchedule();
  void OnMacroSelected();
  // What registers the macros' keys and watches their schedules; told of every macro made or
  // deleted, and asked about each one stored from a file or as a copy.
  void SetTriggers(MacroTriggers* triggers) { triggers_ = triggers; }
  // A file chosen in the open dialog or dropped on the main window.
  void ImportFile(const std::string& path);

  // The core of import and export, on documents. AddDocument stores the document as a new macro
  // under its name made unique (not current); nullopt when the store refused it, and then
  // nothing is stored.
  std::optional<int64_t> AddDocument(const MacroDocument& document);
  std::optional<MacroDocument> DocumentOf(int64_t macroId);
  // Makes a macro current: its rows on page 0, its settings on page 1, its options on page 2;
  // the choice is stored for the next start. False (said) during a run.
  bool SwitchTo(int64_t macroId);

 private:
  bool RunActive() const;
  void Show(int64_t macroId);  // current without checks or log line
  void Reload(std::optional<int64_t> select);
  // The same with the macros already read (counting every macro's rows reads them all).
  void ShowMacros(std::optional<int64_t> select, std::vector<StoredMacro> macros);
  std::optional<size_t> SelectedOrSay();
  // The play key and timed start of the macro on that row of the list, in their fields.
  void ShowTriggersOf(int row);
  // The name typed into the input box, checked; nullopt when cancelled or refused (said).
  std::optional<std::string> AskName(const char* prompt, const std::string& initial, int64_t self);
  void SayStoreFailed();

  Store& store_;
  Views& views_;
  StatusLog& log_;
  RunState& state_;
  OperationList& list_;
  RunSettings& settings_;
  MacroTriggers* triggers_ = nullptr;
  int64_t current_ = kFirstMacroId;
  std::vector<StoredMacro> macros_;
  std::vector<std::array<std::string, kMacroColumnCount>> cells_;
};

}  // namespace xs
