#pragma once
// "添加复位操作" on page "综合设置区域": a "窗口复位" row for the chosen process, with the two
// boxes' edges (X box: top, Y box: left) as the reset of "复位" reads them.
#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "placement/WindowLocator.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

class PlaceEditor {
 public:
  PlaceEditor(OperationList& list, Store& store, Views& views, StatusLog& log, WindowLocator& locator);
  void OnAdd();

 private:
  OperationList& list_;
  Store& store_;
  Views& views_;
  StatusLog& log_;
  WindowLocator& locator_;
};

}  // namespace xs
