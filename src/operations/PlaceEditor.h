#pragma once
// "添加复位操作" on page "综合设置区域": a "窗口复位" row for the chosen process, with the two
// boxes' edges (X box: top, Y box: left) as the reset of "复位" reads them. "修改" on such a row
// puts its process and edges into the page and the button reads "修改复位操作" until it is used
// or the page is left.
#include "log/StatusLog.h"
#include "operations/Editors.h"
#include "operations/OperationList.h"
#include "placement/WindowLocator.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

// The tab page the place rows are made on.
inline constexpr int kSettingsPage = 1;

class PlaceEditor : public RowEditor {
 public:
  PlaceEditor(OperationList& list, Store& store, Views& views, StatusLog& log, WindowLocator& locator);
  // The page holds the boxes of "复位" too: opening it leaves them as they are.
  void OnOpened() override;
  void OnAdd() override;

 protected:
  void Fill(int row) override;

 private:
  WindowLocator& locator_;
};

}  // namespace xs
