#include "rec/RecordedRows.h"

#include "operations/Texts.h"
#include "player/Format.h"
#include "player/RunPlan.h"
#include "rec/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

constexpr int kVkControl = 17;
constexpr int kVkC = 'C';

bool IsCtrlC(const StoredOperation& row) {
  return row.kind == texts::kKindKeys && TextToInt(row.param1) == kVkControl && TextToInt(row.param2) == kVkC &&
         TextToInt(row.param3) == 0;
}

}  // namespace

bool RecordedRows::AddRow(const StoredOperation& row) {
  // A delay belongs to the action after it: it waits with it.
  if (row.kind == texts::kKindDelay || IsCtrlC(row)) {
    heldBack_.push_back(row);
    return true;
  }
  for (const StoredOperation& held : heldBack_) Keep(held);
  heldBack_.clear();
  Keep(row);
  return true;
}

void RecordedRows::Finish(bool endedByInterrupt) {
  if (endedByInterrupt && !heldBack_.empty() && IsCtrlC(heldBack_.back())) {
    heldBack_.pop_back();
    if (!heldBack_.empty() && heldBack_.back().kind == texts::kKindDelay) heldBack_.pop_back();
  }
  // A delay with no action after it waits for nothing.
  while (!heldBack_.empty() && heldBack_.back().kind == texts::kKindDelay) heldBack_.pop_back();
  for (const StoredOperation& held : heldBack_) Keep(held);
  heldBack_.clear();
}

void RecordedRows::Keep(const StoredOperation& row) {
  rows_.push_back(row);
  out_.Line(Format(texts::kRecRow, static_cast<int>(rows_.size()), DescribeRow(row).c_str()));
}

}  // namespace xs
