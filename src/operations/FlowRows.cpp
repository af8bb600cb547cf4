/*
 * Reads and writes the fields of jump rows (label in param1, count as decimal text in param2) and
 * call rows (macro name in param1), finds labelled rows, and checks a macro's flow before it runs.
 * StoredRows answers the MacroRows questions from a vector of StoredOperation held in memory.
 * StoreMacroCalls looks macros up in the store, by name compared as SameLabel or by ID, and wraps
 * their operations in a shared StoredRows. CheckFlow builds a FlowChecker that walks each call
 * depth first through a MacroCalls. The checker keeps the path of macros being checked to catch
 * cycles, and the call height of each macro already passed so that it is not walked again.
 * FlowFaultLine turns the first fault it finds into a log line.
 */
#include "operations/FlowRows.h"

#include <algorithm>
#include <map>

#include "operations/Labels.h"
#include "operations/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

// Lowers only ASCII A–Z, the same folding SameLabel does, so map keys and path entries built from
// it compare as labels do. Bytes of multibyte UTF-8 are at least 0x80 and stay as they are:
// "Again" becomes "again".
std::string Folded(std::string_view s) {
  std::string f(s);
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

}  // namespace

// x, y, param3 and delay keep their WaitRowFields defaults. For example, {"A", 4} gives kind "跳转",
// param1 "A" and param2 "4".
WaitRowFields FormatJump(const JumpSpec& jump) {
  WaitRowFields f;
  f.kind = texts::kKindJump;
  f.param1 = jump.to;
  f.param2 = IntToText(jump.times);
  return f;
}

std::optional<JumpSpec> ParseJump(std::string_view kind, std::string_view param1, std::string_view param2) {
  // The label is checked as given, not cleaned: " A" is refused rather than trimmed, because
  // LabelFaultOf rejects blank ends.
  if (kind != texts::kKindJump || LabelFaultOf(param1)) return std::nullopt;
  const auto times = ParseInt32(param2);
  // The count must parse as an int32 and lie within 0..kMaxJumpTimes inclusive, so "1000001", "-1"
  // and "x" fail and "1000000" passes.
  if (!times || *times < 0 || *times > kMaxJumpTimes) return std::nullopt;
  return JumpSpec{std::string(param1), *times};
}

std::optional<JumpSpec> JumpOf(const MacroRows& rows, int row) {
  return ParseJump(rows.CellText(row, kColKind), rows.CellText(row, kColParam1), rows.CellText(row, kColParam2));
}

WaitRowFields FormatCall(std::string_view macroName) {
  WaitRowFields f;
  f.kind = texts::kKindCall;
  f.param1 = std::string(macroName);
  return f;
}

// Only the kind is checked. The name in param1 is returned as stored, even when it is empty.
std::optional<std::string> CallOf(const MacroRows& rows, int row) {
  if (rows.CellText(row, kColKind) != texts::kKindCall) return std::nullopt;
  return rows.CellText(row, kColParam1);
}

int RowOfLabel(const MacroRows& rows, std::string_view label) {
  // Returns early so that the empty label cell of an unlabelled row is never taken as a match.
  // Otherwise the first matching row wins.
  if (label.empty()) return -1;
  const int n = rows.RowCount();
  for (int r = 0; r < n; ++r)
    if (SameLabel(rows.CellText(r, kColLabel), label)) return r;
  return -1;
}

int RepeatedLabelRow(const MacroRows& rows) {
  std::map<std::string, int> seen;
  const int n = rows.RowCount();
  for (int r = 0; r < n; ++r) {
    const std::string label = rows.CellText(r, kColLabel);
    // emplace fails on the second folded occurrence, so the later row is returned. With labels
    // "A", "", "a" the result is 2.
    if (!label.empty() && !seen.emplace(Folded(label), r).second) return r;
  }
  return -1;
}

const StoredOperation* StoredRows::At(int row) const {
  // Negative or past-the-end rows give nullptr, which the accessors below turn into empty results.
  return row >= 0 && row < RowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
}

std::string StoredRows::CellText(int row, int column) const {
  const StoredOperation* r = At(row);
  if (!r) return {};
  switch (column) {
    // Row numbers count from 1, as the checks report them.
    case kColRowNumber: return IntToText(row + 1);
    case kColRecordId: return IntToText(r->id);
    case kColKind: return r->kind;
    case kColX: return r->x;
    case kColY: return r->y;
    case kColParam1: return r->param1;
    case kColParam2: return r->param2;
    case kColParam3: return r->param3;
    case kColDelay: return r->delay;
    case kColLabel: return r->label;
    default: return {};
  }
}

std::optional<WaitSpec> StoredRows::WaitOf(int row) const {
  const StoredOperation* r = At(row);
  if (!r) return std::nullopt;
  // Gives nullopt for any row that is not a wait or whose fields ParseWait refuses.
  return ParseWait(r->kind, r->x, r->y, r->param1, r->param2, r->param3, r->delay);
}

std::vector<uint8_t> StoredRows::WaitImagePng(int row) const {
  const StoredOperation* r = At(row);
  // Returns a copy of the stored PNG bytes, or an empty vector for a row out of range.
  return r ? r->png : std::vector<uint8_t>{};
}

std::optional<CalledMacro> StoreMacroCalls::Read(const StoredMacro& macro) {
  // The settings are read first. A macro without them counts as not found, and its operations are
  // then never read.
  const auto settings = store_.ReadMacroSettings(macro.id);
  if (!settings) return std::nullopt;
  return CalledMacro{macro.name, std::make_shared<StoredRows>(store_.ReadOperations(macro.id)), *settings};
}

// Scans every stored macro on each call and reads the first one whose name matches.
std::optional<CalledMacro> StoreMacroCalls::Find(std::string_view name) {
  for (const StoredMacro& m : store_.ReadMacros())
    if (SameLabel(m.name, name)) return Read(m);
  return std::nullopt;
}

std::optional<CalledMacro> StoreMacroCalls::FindId(int64_t id) {
  for (const StoredMacro& m : store_.ReadMacros())
    if (m.id == id) return Read(m);
  return std::nullopt;
}

std::string StoreMacroCalls::NameOf(int64_t id) {
  for (const StoredMacro& m : store_.ReadMacros())
    if (m.id == id) return m.name;
  return {};
}

namespace {

// Walks the calls depth first, in row order. A macro checked once keeps the depth of the calls
// below it, so a macro called from many rows is read once.
class FlowChecker {
 public:
  // calls may be null, and then every call row is reported as MissingMacro.
  explicit FlowChecker(MacroCalls* calls) : calls_(calls) {}

  // The fault, or the depth of the calls below these rows in `below`.
  std::optional<FlowFault> Check(const MacroRows& rows, std::string_view name, int depth, int& below) {
    // The name stays on path_ while its calls are checked. path_ is popped and the height recorded
    // only when every row passes.
    path_.push_back(Folded(name));
    below = 0;
    const int n = rows.RowCount();
    // Read once: a long macro with many jumps is not read once per jump.
    std::map<std::string, int> labels;
    for (int r = 0; r < n; ++r)
      if (std::string label = rows.CellText(r, kColLabel); !label.empty()) labels.emplace(Folded(label), r);
    for (int r = 0; r < n; ++r) {
      // A jump's label, even when its count is out of range (the pass then skips the row).
      std::optional<std::string> to;
      // The label is taken raw from param1, so a jump whose count ParseJump refuses is still
      // checked for its label.
      if (rows.CellText(r, kColKind) == texts::kKindJump) {
        to = rows.CellText(r, kColParam1);
      } else if (const auto wait = rows.WaitOf(r); wait && wait->onTimeout == WaitTimeout::Jump) {
        to = wait->jumpTo;
      }
      if (to) {
        // The row is reported within this macro. For rows "A: key", "key", "jump B 1", the fault
        // is MissingLabel on row 3 naming "B".
        if (to->empty() || !labels.count(Folded(*to))) return FlowFault{FlowFault::MissingLabel, r + 1, *to};
        continue;
      }
      const auto call = CallOf(rows, r);
      if (!call) continue;
      const std::optional<CalledMacro> called = calls_ ? calls_->Find(*call) : std::nullopt;
      if (!called) return FlowFault{FlowFault::MissingMacro, r + 1, *call};
      const std::string key = Folded(called->name);
      // A call to any macro still on the path is a cycle, self-calls included. For top → a → b →
      // "A", the folded "a" is found and the fault names a.
      if (std::find(path_.begin(), path_.end(), key) != path_.end())
        return FlowFault{FlowFault::CallsItself, r + 1, called->name};
      int calledBelow = 0;
      // A macro already passed reuses its height, even when it is reached again at a greater
      // depth. The sum below still catches that case.
      if (const auto known = heights_.find(key); known != heights_.end()) {
        calledBelow = known->second;
      } else if (depth + 1 <= kMaxCallDepth) {
        if (auto fault = Check(*called->rows, called->name, depth + 1, calledBelow)) return fault;
      }
      // For example, at depth 7 a call to a macro with height 1 gives 7 + 1 + 1 = 9, which is more
      // than 8, so the fault is TooDeep.
      if (depth + 1 + calledBelow > kMaxCallDepth) return FlowFault{FlowFault::TooDeep, r + 1, called->name};
      // The height is the longest chain of calls below: a macro whose only call goes to a macro
      // with no calls gets 1.
      below = std::max(below, 1 + calledBelow);
    }
    path_.pop_back();
    heights_[Folded(name)] = below;
    return std::nullopt;
  }

 private:
  MacroCalls* calls_;
  std::vector<std::string> path_;
  std::map<std::string, int> heights_;
};

}  // namespace

std::optional<FlowFault> CheckFlow(const MacroRows& rows, std::string_view name, MacroCalls* calls) {
  FlowChecker checker(calls);
  int below = 0;
  // The top macro is depth 0, so kMaxCallDepth counts levels below it. Each CheckFlow uses a fresh
  // checker, so no heights carry over between checks.
  return checker.Check(rows, name, 0, below);
}

std::string FlowFaultLine(const FlowFault& fault) {
  const std::string row = IntToText(fault.row);
  switch (fault.kind) {
    case FlowFault::MissingLabel:
      return texts::kFlowRowPrefix + row + texts::kFlowMissingLabelMid + fault.name + texts::kFlowCannotRunSuffix;
    case FlowFault::MissingMacro:
      return texts::kFlowRowPrefix + row + texts::kFlowMissingMacroMid + fault.name + texts::kFlowMissingMacroSuffix;
    // TooDeep uses neither the row nor the name, and CallsItself omits the row.
    case FlowFault::TooDeep: return texts::kFlowTooDeep;
    case FlowFault::CallsItself: return texts::kFlowSelfCallPrefix + fault.name + texts::kFlowSelfCallSuffix;
  }
  // Reached only for a kind value outside the enum.
  return {};
}

}  // namespace xs
