// "添加等待窗口" on page "综合设置区域": the process chosen in the process list, the title's text,
// the state, the time limit and the outcome make a window wait; "修改" puts a row back into the
// page and changes it in place.
#include "operations/WindowWaitEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaitSpecs.h"
#include "operations/OperationsTestRig.h"
#include "operations/Texts.h"
#include "placement/WindowLocator.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;
using ::xs::testing::WindowWait;

// After "刷新进程表": two processes listed, the second chosen.
class WindowWaitEditorTest : public ::xs::testing::OperationsRig {
 protected:
  // SetUp fills the state and outcome boxes from the same text lists the page uses, so Pick can
  // find "激活" or "跳过" by text; OnOpened runs last so its defaults land on boxes that are already
  // filled.
  void SetUp() override {
    OperationsRig::SetUp();
    views.SetItems(Control::WindowWaitState, ::xs::testing::Items(texts::kWindowWaitStates));
    views.SetItems(Control::WindowWaitOnTimeout, ::xs::testing::Items(texts::kWaitOutcomesShort));
    // Index 1 chooses "QQ.exe", which is why every expected wait below names that process.
    views.SetItems(Control::ProcessCombo, {"game.exe", "QQ.exe"});
    views.SetSelection(Control::ProcessCombo, 1);
    waits.OnOpened();
  }
  // It is empty when no message was shown, which keeps the failure output readable after an
  // expectation on messages.
  std::string LastMessage() const { return views.messages.empty() ? std::string() : views.messages.back().text; }

  ::xs::testing::FakeWindowSystem windows;
  // locator is declared before waits, and members are built in declaration order, so waits gets a
  // locator that is already constructed.
  WindowLocator locator{windows, views};
  WindowWaitEditor waits{list, store, views, log, locator};
};

TEST_F(WindowWaitEditorTest, MakesAWaitForTheChosenProcessFromTheBoxesBesideIt) {
  EXPECT_EQ(views.Text(Control::WindowWaitAdd), "添加等待窗口");
  EXPECT_EQ(views.Text(Control::WindowWaitTimeoutMs), "10000");
  struct Case {
    const char* name;
    std::string title, state, outcome, ms;
    WaitSpec wait;
    Cells fields;
  };
  // Each row's cells read: kind, two empty cells, process, title, state and outcome joined by a
  // space, then the limit in ms; 86400000 is the top of the range named in the refusal message
  // below.
  const Case cases[] = {
      {"the defaults: any title, 出现, 停止", "", "出现", "停止", "10000",
       WindowWait("QQ.exe", "", WaitState::Appears, 10000, WaitTimeout::Stop),
       {"等待窗口", "", "", "QQ.exe", "", "出现 停止", "10000"}},
      {"a title, 激活, 跳过", "聊天 窗口", "激活", "跳过", "500",
       WindowWait("QQ.exe", "聊天 窗口", WaitState::Active, 500, WaitTimeout::Skip),
       {"等待窗口", "", "", "QQ.exe", "聊天 窗口", "激活 跳过", "500"}},
      {"消失 for a day", "", "消失", "停止", "86400000",
       WindowWait("QQ.exe", "", WaitState::Gone, 86'400'000, WaitTimeout::Stop),
       {"等待窗口", "", "", "QQ.exe", "", "消失 停止", "86400000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new row is appended, so its index is the row count taken before OnAdd.
    const int row = list.RowCount();
    views.SetText(Control::WindowWaitTitle, c.title);
    views.Pick(Control::WindowWaitState, c.state);
    views.Pick(Control::WindowWaitOnTimeout, c.outcome);
    views.SetText(Control::WindowWaitTimeoutMs, c.ms);
    waits.OnAdd();
    EXPECT_TRUE(views.messages.empty()) << LastMessage();
    ASSERT_EQ(list.RowCount(), row + 1);
    EXPECT_EQ(list.WaitOf(row), c.wait);
    EXPECT_EQ(Fields(row), c.fields);
  }
  EXPECT_EQ(views.LogLines().back(), "系统提示：成功添加等待操作....");
}

TEST_F(WindowWaitEditorTest, NoProcessATitleTooLongOrATimeLimitThatDoesNotReadIsRefused) {
  struct Case {
    const char* name;
    int process;
    std::string title, ms;
    const char* message;
  };
  // 86400001 is one past the largest accepted limit, and "5s" fails because the box must hold only
  // a whole number of milliseconds.
  const Case cases[] = {
      {"no process chosen", -1, "", "10000", "请先选择要等待的进程（1到50个字符的进程名）"},
      {"a title of 51 characters", 1, std::string(51, 'x'), "10000", "窗口标题最多50个字符"},
      {"no time limit", 1, "", "", "等待的时间限制必须是1到86400000之间的整数毫秒"},
      {"a time limit with a unit", 1, "", "5s", "等待的时间限制必须是1到86400000之间的整数毫秒"},
      {"a time limit over a day", 1, "", "86400001", "等待的时间限制必须是1到86400000之间的整数毫秒"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is cleared each round so LastMessage shows this case's refusal, not one left over
    // from an earlier case.
    views.messages.clear();
    views.SetSelection(Control::ProcessCombo, c.process);
    views.SetText(Control::WindowWaitTitle, c.title);
    views.SetText(Control::WindowWaitTimeoutMs, c.ms);
    waits.OnAdd();
    EXPECT_EQ(LastMessage(), c.message);
  }
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(views.log, "");
}

TEST_F(WindowWaitEditorTest, ModifyPutsTheRowIntoThePageAndChangesItInPlace) {
  views.Pick(Control::WindowWaitState, "激活");
  // Adds a window wait with state 激活 and the other defaults, then a delay as row 1, so there is a
  // row BeginEdit must refuse.
  waits.OnAdd();
  AddDelay("5");
  // The store id is kept to show that modifying changes row 0 in place instead of adding a new
  // row.
  const int64_t id = list.StoreIdOf(0);
  // The page now lists processes without the row's.
  views.SetItems(Control::ProcessCombo, {"game.exe"});
  views.SetSelection(Control::ProcessCombo, 0);
  // Setting "1" means the later check for "10000" proves that BeginEdit wrote the row's value over
  // the box.
  views.SetText(Control::WindowWaitTimeoutMs, "1");

  EXPECT_FALSE(waits.BeginEdit(1)) << "a delay is no window wait";
  ASSERT_TRUE(waits.BeginEdit(0));
  EXPECT_EQ(views.Text(Control::WindowWaitAdd), "修改等待窗口");
  EXPECT_EQ(views.Text(Control::ProcessCombo), "QQ.exe") << "chosen, though not running now";
  EXPECT_EQ(views.Text(Control::WindowWaitState), "激活");
  EXPECT_EQ(views.Text(Control::WindowWaitTimeoutMs), "10000");
  views.SetText(Control::WindowWaitTitle, "登录");
  views.Pick(Control::WindowWaitOnTimeout, "跳过");
  waits.OnAdd();
  // There are still two rows because the edit replaced row 0: title and outcome changed, while the
  // state and the limit came from the row.
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.StoreIdOf(0), id);
  EXPECT_EQ(list.WaitOf(0), WindowWait("QQ.exe", "登录", WaitState::Active, 10000, WaitTimeout::Skip));
  EXPECT_EQ(views.LogLines().back(), "系统提示：修改操作成功....");
  EXPECT_EQ(views.Text(Control::WindowWaitAdd), "添加等待窗口");
  EXPECT_FALSE(waits.Editing());

  // Cancelled (the page was left): the button adds, and the boxes keep what they show.
  ASSERT_TRUE(waits.BeginEdit(0));
  // After CancelEdit, the next OnAdd appends a third row built from the boxes as they were left.
  waits.CancelEdit();
  EXPECT_EQ(views.Text(Control::WindowWaitAdd), "添加等待窗口");
  EXPECT_EQ(views.Text(Control::WindowWaitTitle), "登录");
  waits.OnAdd();
  EXPECT_EQ(list.RowCount(), 3);
}

}  // namespace
}  // namespace xs
