// Labels on rows, the fields of jumps and calls and of a wait's jump, and the checks a run passes
// before it sends anything.
#include "operations/FlowRows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "operations/Labels.h"
#include "FlowSketch.h"
#include "operations/OperationsTestRig.h"

namespace xs {
namespace {

using Lines = std::vector<std::string>;

TEST(Labels, OneToTwentyCharactersWithoutControlCharactersOrBlankEnds) {
  struct Case {
    const char* name;
    std::string label;
    std::optional<LabelFault> fault;
  };
  // Each case pairs a text with the fault LabelFaultOf must give. The multibyte cases are written
  // as UTF-8 bytes, and their case names say what they hold.
  const std::vector<Case> cases = {
      {"ascii", "again", std::nullopt},
      {"blank inside", "重试 一次", std::nullopt},
      {"empty", "", LabelFault::Empty},
      {"twenty-one", std::string(21, 'a'), LabelFault::TooLong},
      {"tab", "a\tb", LabelFault::Control},
      {"C1 control", "a\xC2\x85", LabelFault::Control},
      {"not UTF-8", "a\xFF", LabelFault::Control},
      {"blank at the end", "a ", LabelFault::Blank},
      {"ideographic blank at the start", "\xE3\x80\x80" "a", LabelFault::Blank},
  };
  for (const auto& c : cases) {
    // Adds the case name to any failure message, so a failing row of the table can be told apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LabelFaultOf(c.label), c.fault);
  }
  std::string twenty;
  // Twenty copies of a three-byte character make 60 bytes but 20 code points, which shows that the
  // limit counts characters.
  for (int i = 0; i < 20; ++i) twenty += "重";
  EXPECT_EQ(LabelFaultOf(twenty), std::nullopt) << "characters count, not bytes";
  EXPECT_EQ(LabelFaultOf(twenty + "a"), LabelFault::TooLong);
  // Blanks of both kinds are trimmed from both ends, while the blank inside the label stays.
  EXPECT_EQ(CleanLabel(" \xE3\x80\x80重试 一次  "), "重试 一次");
  EXPECT_TRUE(SameLabel("Again", "aGAIN"));
  // Folding does not help texts of different lengths: "Again2" differs from "Again" in size alone.
  EXPECT_FALSE(SameLabel("Again", "Again2"));
}

TEST(FlowRowFields, JumpsCallsAndAWaitsJumpReadBackFromTheirFields) {
  const WaitRowFields jump = FormatJump({"重试 一次", 4});
  EXPECT_EQ(jump.kind, "跳转");
  EXPECT_EQ(jump.param1, "重试 一次");
  EXPECT_EQ(jump.param2, "4");
  // Formatting then parsing gives back the same JumpSpec, label blank included.
  EXPECT_EQ(ParseJump(jump.kind, jump.param1, jump.param2), (JumpSpec{"重试 一次", 4}));
  struct Bad {
    const char* name;
    std::string kind, label, times;
  };
  // Each bad input trips a different check in ParseJump: range, sign, label, kind and number
  // parsing.
  for (const Bad& b : std::vector<Bad>{{"count above a million", "跳转", "A", "1000001"},
                                       {"negative count", "跳转", "A", "-1"},
                                       {"no label", "跳转", "", "1"},
                                       {"not a jump", "延迟", "A", "1"},
                                       {"count not a number", "跳转", "A", "x"}}) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(ParseJump(b.kind, b.label, b.times), std::nullopt);
  }
  // The upper bound of the count is inclusive.
  EXPECT_EQ(ParseJump("跳转", "A", "1000000"), (JumpSpec{"A", 1000000}));

  WaitSpec wait;
  wait.kind = WaitKind::Window;
  wait.process = "notepad.exe";
  wait.onTimeout = WaitTimeout::Jump;
  wait.jumpTo = "没有 窗口";
  const WaitRowFields f = FormatWait(wait);
  // A jump on timeout is written into param3 after the appear condition, and ParseWait reads the
  // same WaitSpec back.
  EXPECT_EQ(f.param3, "出现 跳转 没有 窗口");
  EXPECT_EQ(ParseWait(f), wait);
  EXPECT_EQ(DescribeWait(wait), "等待窗口 notepad.exe 出现 10000ms 跳转到标签“没有 窗口”");
  // Extra blanks between the words of param3 are tolerated, and the label is read as "B".
  EXPECT_EQ(ParseWait({"等待窗口", "", "", "a.exe", "", " 消失  跳转  B ", "9"})->jumpTo, "B") << "blanks as typed";
  // A missing label, a trailing blank with nothing after it, no separator before the label, and a
  // tab inside the label are each refused.
  for (const char* bad : {"出现 跳转", "出现 跳转 ", "出现 跳转x", "出现 跳转\tA"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseWait({"等待窗口", "", "", "a.exe", "", bad, "9"}), std::nullopt);
  }
  wait.onTimeout = WaitTimeout::Skip;
  // A jump label set on a wait that skips on timeout is a fault in the JumpTo field.
  EXPECT_EQ(WaitFault(wait), WaitField::JumpTo) << "a label only with a jump";
}

// ---- The checks before a run ----

using ::xs::testing::SketchCalls;
using ::xs::testing::SketchChain;
using ::xs::testing::SketchRows;

TEST(FlowChecks, ARunIsRefusedForTheFirstFaultThroughItsCalls) {
  struct Case {
    const char* name;
    std::vector<std::string> top;
    std::map<std::string, std::vector<std::string>> macros;
    std::string line;  // "" when the run may start
  };
  // Each case lists the top macro's rows, the macros calls can reach by name, and the expected log
  // line. A label in a called macro does not serve the caller's jump, and a fault inside a called
  // macro is reported by its own row number.
  const std::vector<Case> cases = {
      {"labels forward, backward and on its own row", {"A: key", "jump B 2", "B: jump A 1", "C: jump C 3"}, {}, ""},
      {"labels ignore case", {"Again: key", "jump aGAIN 0"}, {}, ""},
      {"a jump to a missing label", {"A: key", "key", "jump B 1"}, {}, "系统提示：第3行跳转到不存在的标签“B”，无法运行....\r\n"},
      {"a wait's jump to a missing label", {"wait 重试"}, {}, "系统提示：第1行跳转到不存在的标签“重试”，无法运行....\r\n"},
      {"a label of another macro does not count", {"call m", "jump X 1"}, {{"m", {"X: key"}}},
       "系统提示：第2行跳转到不存在的标签“X”，无法运行....\r\n"},
      {"a missing macro", {"key", "call Login"}, {}, "系统提示：第2行运行的宏“Login”不存在，无法运行....\r\n"},
      {"a missing label in a called macro, its own row", {"call m"}, {{"m", {"key", "key", "jump Z 0"}}},
       "系统提示：第3行跳转到不存在的标签“Z”，无法运行....\r\n"},
      {"a missing macro called from a called macro", {"call m"}, {{"m", {"call gone"}}},
       "系统提示：第1行运行的宏“gone”不存在，无法运行....\r\n"},
      {"calls 8 deep", {"call m1"}, SketchChain(8), ""},
      {"calls 9 deep", {"call m1"}, SketchChain(9), "系统提示：宏调用超过8层，无法运行....\r\n"},
      {"calls 9 deep through a macro checked before at a shallower depth", {"call m2", "call m1"}, SketchChain(9),
       "系统提示：宏调用超过8层，无法运行....\r\n"},
      {"calls itself", {"call top"}, {{"top", {"key"}}}, "系统提示：宏“top”调用了自己，无法运行....\r\n"},
      {"a cycle through others", {"call a"}, {{"a", {"call b"}}, {"b", {"call A"}}},
       "系统提示：宏“a”调用了自己，无法运行....\r\n"},
      {"a macro called twice is no cycle", {"call a", "call a"}, {{"a", {"key"}}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh SketchCalls for each case keeps macros from one case out of the next.
    SketchCalls calls;
    calls.macros = c.macros;
    // The top macro is named "top", so the case calling "top" meets its own name on the path.
    const auto fault = CheckFlow(*SketchRows(c.top), "top", &calls);
    EXPECT_EQ(fault ? FlowFaultLine(*fault) : "", c.line);
  }
  // With a null MacroCalls, CheckFlow finds no macro for any call.
  EXPECT_EQ(FlowFaultLine(*CheckFlow(*SketchRows({"call m"}), "top", nullptr)),
            "系统提示：第1行运行的宏“m”不存在，无法运行....\r\n")
      << "without a book every call is missing";
}

// ---- Labels in the list and the store ----

class LabelRows : public ::xs::testing::OperationsRig {};

TEST_F(LabelRows, TheRowMenuSetsChangesAndRemovesALabelAndRefusesABadOne) {
  AddKeys("65");
  AddKeys("66");
  AddDelay("10");
  // The log is cleared so that only the label messages below are compared.
  views.log.clear();
  views.listSelection = 0;
  // The answer has blanks at both ends, and CleanLabel trims them before the label is set.
  views.textAnswers = {"  Again "};
  list.LabelSelected();
  EXPECT_EQ(list.CellText(0, kColLabel), "Again");
  ASSERT_EQ(views.textsAsked.size(), 1u);
  // The prompt starts with the row's current label, which is empty here.
  EXPECT_EQ(views.textsAsked[0].initial, "");
  EXPECT_EQ(views.LogLines(), (Lines{"系统提示：设置标签成功...."}));

  // Taken in another case, then too long, then good: asked again each time with what was typed.
  views.listSelection = 1;
  // "AGAIN" is refused because row 0 holds "Again" when case is ignored, 21 characters fail
  // LabelFaultOf, and "next" is set. That makes three prompts for this row and four in all.
  views.textAnswers = {"AGAIN", std::string(21, 'x'), "next"};
  list.LabelSelected();
  std::vector<std::string> messages;
  for (const auto& m : views.messages) messages.push_back(m.text);
  EXPECT_EQ(messages, (Lines{"这个宏已有同名的标签（不区分大小写），请换一个", "标签必须是1到20个字符，不能含控制字符"}));
  ASSERT_EQ(views.textsAsked.size(), 4u);
  // After a refusal the next prompt starts with the answer that was refused.
  EXPECT_EQ(views.textsAsked[2].initial, "AGAIN");
  EXPECT_EQ(list.CellText(1, kColLabel), "next");

  // The row keeps its label through an edit and a restart; a copy takes none; empty removes it.
  views.listSelection = 0;
  // The copy of row 0 goes in at row 1 with the keys row's fields ("65") but no label.
  list.CopySelected();
  ASSERT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.CellText(1, kColLabel), "");
  EXPECT_EQ(list.CellText(1, kColParam1), "65");
  // Restart reads the rows back from the store, which shows the labels were stored.
  Restart();
  EXPECT_EQ(list.CellText(0, kColLabel), "Again");
  EXPECT_EQ(list.CellText(1, kColLabel), "");
  EXPECT_EQ(list.CellText(2, kColLabel), "next");
  views.listSelection = 0;
  views.textAnswers = {"again"};
  list.LabelSelected();
  // A row may take its own label in another case, because the uniqueness check skips the row being
  // labelled.
  EXPECT_EQ(list.CellText(0, kColLabel), "again") << "its own label in another case";
  // An empty answer removes the label, and after the restart the row is still without one.
  views.textAnswers = {""};
  list.LabelSelected();
  EXPECT_EQ(list.CellText(0, kColLabel), "");
  Restart();
  EXPECT_EQ(list.CellText(0, kColLabel), "");
}

// The row menu makes jumps and calls by asking for what they need, refusing a bad value and asking
// again; "修改" asks again with the row's values.
TEST_F(LabelRows, TheRowMenuMakesAndEditsJumpsAndCalls) {
  // The answers are used in order: "" is refused as a label, " 开始 " is cleaned but "1000001" is
  // refused as a count, then the label prompt is asked again and "开始" with "4" are accepted.
  views.textAnswers = {"", " 开始 ", "1000001", "开始", "4"};
  list.AddJump();
  std::vector<std::string> messages;
  for (const auto& m : views.messages) messages.push_back(m.text);
  EXPECT_EQ(messages, (Lines{"标签必须是1到20个字符，不能含控制字符", "跳转次数必须是0到1000000之间的整数"}));
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(JumpOf(list, 0), (JumpSpec{"开始", 4}));
  views.textAnswers = {"Login"};
  list.AddCall();
  EXPECT_EQ(CallOf(list, 1), "Login");
  EXPECT_EQ(views.LogLines(), (Lines{"系统提示：成功添加跳转操作....", "系统提示：成功添加运行宏操作...."}));

  views.listSelection = 0;
  views.textAnswers = {"开始", "0"};
  EXPECT_TRUE(list.EditSelectedFlowRow());
  // The edit asks again starting from the row's own label and count.
  EXPECT_EQ(views.textsAsked[views.textsAsked.size() - 2].initial, "开始");
  EXPECT_EQ(views.textsAsked.back().initial, "4");
  views.listSelection = 1;
  views.textAnswers = {"Daily"};
  EXPECT_TRUE(list.EditSelectedFlowRow());
  Restart();
  // Restart confirms the edits reached the store.
  EXPECT_EQ(JumpOf(list, 0), (JumpSpec{"开始", 0}));
  EXPECT_EQ(CallOf(list, 1), "Daily");
  AddDelay("5");
  views.listSelection = 2;
  // A delay row is not a jump or a call, so EditSelectedFlowRow returns false and leaves it to its
  // own editor.
  EXPECT_FALSE(list.EditSelectedFlowRow()) << "its editor edits it";
}

TEST_F(LabelRows, JumpAndCallRowsShowNoPointOrDelay) {
  const WaitRowFields jump = FormatJump({"A", 4});
  const WaitRowFields call = FormatCall("Login");
  for (const WaitRowFields& f : {jump, call})
    ASSERT_TRUE(store.InsertOperation(StoredOperation{0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay}));
  list.Reload();
  std::vector<std::string> shown;
  for (int row = 0; row < 2; ++row)
    for (int c = kColKind; c < kColumnCount; ++c) shown.push_back(list.ShownCellText(row, c));
  // Each row shows eight columns, kind through label. x, y and delay show blank rather than 0, and
  // the labels are blank too.
  EXPECT_EQ(shown, (Lines{"跳转", "", "", "A", "4", "", "", "", "运行宏", "", "", "Login", "", "", "", ""}));
  EXPECT_EQ(JumpOf(list, 0), (JumpSpec{"A", 4}));
  EXPECT_EQ(CallOf(list, 1), "Login");
}

}  // namespace
}  // namespace xs
