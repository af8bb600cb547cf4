/*
 * Tests the place editor on the rig's real store and in-memory views, with a fake window system
 * behind the locator. Adding reads the two position boxes as whole numbers and stores a "窗口复位" row
 * for the chosen process. The row shows in the list and is still there after a restart. Without a
 * chosen process, or when the store refuses the insert, a message is shown and nothing is added.
 * Each test starts from an empty list whose process box holds two names, with the second one
 * chosen.
 */
#include "operations/PlaceEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "operations/OperationsTestRig.h"
#include "operations/Texts.h"
#include "placement/WindowLocator.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;

// Page "综合设置区域" after "刷新进程表": the process list holds two names, the first chosen.
class PlaceEditorTest : public ::xs::testing::OperationsRig {
 protected:
  void SetUp() override {
    OperationsRig::SetUp();
    views.SetItems(Control::ProcessCombo, {"game.exe", "QQ.exe"});
    // Index 1 chooses "QQ.exe", which is the process every added row below is expected to carry.
    views.SetSelection(Control::ProcessCombo, 1);
  }
  void Add(const std::string& x, const std::string& y) {
    views.SetText(Control::PositionX, x);
    views.SetText(Control::PositionY, y);
    place.OnAdd();
  }

  ::xs::testing::FakeWindowSystem windows;
  WindowLocator locator{windows, views};
  PlaceEditor place{list, store, views, log, locator};
};

TEST_F(PlaceEditorTest, AddsARowForTheChosenProcessWithTheBoxesAsWholeNumbers) {
  struct Case {
    const char* name;
    std::string x, y;
    std::string top, left;
  };
  // The third case shows how the boxes are read: leading blanks are skipped, the full-width "５"
  // counts as a digit, and reading stops at "px" or ".". So "  ５0px" gives 50 and "7.9" gives 7,
  // while an empty box gives 0.
  const Case cases[] = {
      {"plain", "110", "1530", "110", "1530"},
      {"negative and empty", "-20", "", "-20", "0"},
      {"as 复位 reads them: leading blanks, full-width digits, text after the number", "  ５0px", "7.9", "50", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = list.RowCount();
    Add(c.x, c.y);
    ASSERT_EQ(list.RowCount(), before + 1);
    EXPECT_EQ(Fields(before), (Cells{"窗口复位", c.top, c.left, "QQ.exe", "0", "0", "0"}));
    EXPECT_TRUE(views.messages.empty());
    // The boxes keep what was typed, so the same place can go into the macro again.
    EXPECT_EQ(views.Text(Control::PositionX), c.x);
  }
  EXPECT_EQ(views.LogLines().back(), "系统提示：成功添加窗口复位操作....");
  // What the store holds is what the list shows, also after a restart.
  const Cells shown = Fields(2);
  Restart();
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Fields(2), shown);
  const auto stored = store.ReadOperations();
  // The editor stores param2 as "" but the list shows "0", both before and after the restart. So
  // the list draws an empty stored text as "0".
  EXPECT_EQ(stored[2].param2, "") << "unused texts are stored empty";
}

TEST_F(PlaceEditorTest, WithoutAChosenProcessNothingIsAdded) {
  // Selection -1 leaves no process chosen, so OnAdd stops at the process check and neither the
  // list nor the store changes.
  views.SetSelection(Control::ProcessCombo, -1);
  Add("1", "2");
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, texts::kPlaceNeedsProcess);
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(store.ReadOperations().empty());
}

TEST_F(PlaceEditorTest, ARowTheStoreRefusesIsNotShown) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"a process name over 50 characters",
       [this] {
         // 47 letters plus "程序.exe" make 53 characters, three more than the column holds.
         views.SetItems(Control::ProcessCombo, {std::string(47, 'a') + "程序.exe"});
         views.SetSelection(Control::ProcessCombo, 0);
       }},
      {"the store refuses every insert", [this] { RefuseInserts(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    // Messages are cleared on each pass so that each case is judged by its own single message.
    views.messages.clear();
    Add("1", "2");
    ASSERT_EQ(views.messages.size(), 1u);
    EXPECT_EQ(views.messages[0].text, texts::kAddRefused);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(store.ReadOperations().empty());
  }
}

}  // namespace
}  // namespace xs
