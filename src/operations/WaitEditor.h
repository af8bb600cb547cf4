#pragma once
// The part of "添加" and "修改" for wait rows that is the same whichever window holds their boxes
// (the mouse editor for colours and pictures, page "综合设置区域" for windows): the wait is checked,
// stored with its picture, and only then shown; "修改" finds its row again by the store ID.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "operations/WaitRows.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

class WaitEditor {
 public:
  WaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log);

  // What the boxes show for "修改" of a wait row, and its picture (empty for a window or a colour);
  // nullopt, and nothing being edited, for a row that is no playable wait.
  struct Editing {
    WaitSpec wait;
    std::vector<uint8_t> png;
  };
  std::optional<Editing> BeginEdit(int row);
  void CancelEdit() { editing_.reset(); }
  bool IsEditing() const { return editing_.has_value(); }

  // "添加" (or "修改" while editing): the wait, and for "等待图像" its picture as PNG bytes, which
  // must be given when adding; while editing, an empty one keeps the row's picture. A wait out of
  // range is refused with its message; false when nothing was stored.
  bool Save(const WaitSpec& wait, std::span<const uint8_t> png);

 private:
  OperationList& list_;
  Store& store_;
  Views& views_;
  StatusLog& log_;
  std::optional<int64_t> editing_;  // store ID of the row being edited
};

}  // namespace xs
