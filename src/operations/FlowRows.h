#pragma once
// Rows that change the run's path: "跳转" (go to the row with a label, a set number of times or
// every time) and "运行宏" (play another macro's rows, then go on); where a called macro's rows
// come from; and the checks that a run passes before it sends anything.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/OperationList.h"
#include "store/Records.h"
#include "store/Store.h"

namespace xs {

inline constexpr int32_t kMaxJumpTimes = 1'000'000;
// A macro may call one that calls another … this many deep below the macro that is run.
inline constexpr int kMaxCallDepth = 8;

// "跳转" in a row's fields: 参数一 the label, 参数二 次数 in decimal (0: every time it is reached;
// N: the first N times, then the run goes on and the count starts again).
struct JumpSpec {
  std::string to;
  int32_t times = 0;
  bool operator==(const JumpSpec&) const = default;
};
WaitRowFields FormatJump(const JumpSpec& jump);
// nullopt for a row that is not a jump or whose label or count is out of range.
std::optional<JumpSpec> JumpOf(const MacroRows& rows, int row);
std::optional<JumpSpec> ParseJump(std::string_view kind, std::string_view param1, std::string_view param2);

// "运行宏": 参数一 the macro's name.
WaitRowFields FormatCall(std::string_view macroName);
// The name a "运行宏" row calls; nullopt for any other row.
std::optional<std::string> CallOf(const MacroRows& rows, int row);

// The row carrying the label (compared as SameLabel), -1 for none.
int RowOfLabel(const MacroRows& rows, std::string_view label);
// The first row whose label another row before it has too, -1 for none.
int RepeatedLabelRow(const MacroRows& rows);

// A macro's rows held in memory: a called macro read from the store, a file's macro.
class StoredRows final : public MacroRows {
 public:
  explicit StoredRows(std::vector<StoredOperation> rows) : rows_(std::move(rows)) {}
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string CellText(int row, int column) const override;
  std::optional<WaitSpec> WaitOf(int row) const override;
  std::vector<uint8_t> WaitImagePng(int row) const override;

 private:
  const StoredOperation* At(int row) const;
  std::vector<StoredOperation> rows_;
};

// A macro that a "运行宏" row plays: its rows, and the settings it plays them with (its pause,
// speed and random offsets; never its run mode or count). Also a macro run that is not the one the
// list shows (its own key, its timed start, a command line), which plays with all its settings.
struct CalledMacro {
  std::string name;
  std::shared_ptr<const MacroRows> rows;
  MacroSettings settings;
};

// Where the macros that rows call are found, by name (without regard to case).
class MacroCalls {
 public:
  virtual ~MacroCalls() = default;
  virtual std::optional<CalledMacro> Find(std::string_view name) = 0;
};

// The book's macros, read from the store when asked: a call plays the rows as they are stored now.
class StoreMacroCalls final : public MacroCalls {
 public:
  explicit StoreMacroCalls(Store& store) : store_(store) {}
  std::optional<CalledMacro> Find(std::string_view name) override;
  // The same by ID.
  std::optional<CalledMacro> FindId(int64_t id);
  // The name of a macro by ID ("" when there is none): the current macro's, for the checks.
  std::string NameOf(int64_t id);

 private:
  std::optional<CalledMacro> Read(const StoredMacro& macro);

  Store& store_;
};

// The first thing a run could trip over, found before it starts: a label no row of that macro
// has, a called macro that does not exist, calls nested deeper than kMaxCallDepth, a macro that
// calls itself through others. row: from 1, in the macro that holds it.
struct FlowFault {
  enum Kind { MissingLabel, MissingMacro, TooDeep, CallsItself } kind = MissingLabel;
  int row = 0;
  std::string name;  // the label, or the macro
};
// Checks the rows of the macro `name` and, through its calls, every macro they reach.
std::optional<FlowFault> CheckFlow(const MacroRows& rows, std::string_view name, MacroCalls* calls);
// The log line of a fault ("系统提示：…，无法运行....\r\n").
std::string FlowFaultLine(const FlowFault& fault);

}  // namespace xs
