#pragma once
// "添加等待窗口" on page "综合设置区域", under "添加复位操作": a wait for a window of the process
// chosen in 组合框1, as that button takes its process, with the title's text, the state, the time
// limit and the outcome from the boxes beside it. "修改" of such a row puts it into the page and
// the button reads "修改等待窗口" until it is used or the page is left.
#include <optional>

#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "operations/WaitEditor.h"
#include "placement/WindowLocator.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

class WindowWaitEditor {
 public:
  WindowWaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log, WindowLocator& locator);

  // Start-up: the boxes' defaults (出现, 10000 ms, 停止运行, any title), adding.
  void OnOpened();
  void OnAdd();  // "添加等待窗口" (or "修改等待窗口")
  // "修改" of a window wait: the page shows it (its process chosen even when it is not running);
  // false, and nothing changed, for any other row.
  bool BeginEdit(int row);
  // Back to adding; the boxes stay as they are.
  void CancelEdit();
  bool Editing() const { return editor_.IsEditing(); }

 private:
  OperationList& list_;
  Views& views_;
  WindowLocator& locator_;
  WaitEditor editor_;
};

}  // namespace xs
