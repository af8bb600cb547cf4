// Page "宏管理" through the whole app on fakes: the macro list and its buttons, the current macro
// and what follows it (page 0, page 1, the options, playback), import and export on documents.
#include "macros/MacroBook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "StoreFiles.h"
#include "macrofile/MacroFile.h"
#include "operations/FlowRows.h"
#include "operations/OperationList.h"
#include "util/Utf8.h"
#include "vision/Png.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;
using Lines = std::vector<std::string>;

// Each test starts a whole app on fakes. The log is cleared after start-up so that only lines
// written by the test are counted.
class MacroBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Start());
    f.views.log.clear();
    f.views.page = 2;  // "宏管理" shown: the list is read again when a test calls OnTabPageChanged
  }
  // The MacroBook that the app owns, so its actions also reach the list, the settings and
  // playback.
  MacroBook& book() { return f.app->Macros(); }
  Store& store() { return f.app->GetStore(); }
  // Reads the book's cells rather than the store, so the current macro shows with its mark.
  Lines Names() {
    Lines names;
    for (int r = 0; r < book().RowCount(); ++r) names.push_back(book().CellText(r, kMacroColName));
    return names;
  }
  // Gives the macro's index in the store's order. The book lists macros in the order ReadMacros
  // returns them, so this index is also its row in the list.
  int RowOf(int64_t id) {
    const auto macros = store().ReadMacros();
    for (size_t i = 0; i < macros.size(); ++i)
      if (macros[i].id == id) return static_cast<int>(i);
    return -1;
  }
  // Sets the fake list's selection; an unknown id gives -1, which the buttons refuse.
  void Select(int64_t id) { f.views.macroSelection = RowOf(id); }
  // Stores the macro behind the book's back, then reloads the list, which only happens because
  // page 2 is shown. Returns 0 when the store refused.
  int64_t Create(const std::string& name) {
    const auto id = store().CreateMacro(name, {}, {});
    EXPECT_TRUE(id);
    book().OnTabPageChanged();
    return id.value_or(0);
  }
  // Goes through the button, so it shows "already current" for the current macro and is refused
  // during a run.
  void SwitchTo(int64_t id) {
    Select(id);
    book().OnMakeCurrent();
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : f.views.messages) texts.push_back(m.text);
    return texts;
  }
  AppFixture f;
};

// Start-up reads the first macro, marks it current, selects its row and shows its pause of 500 ms.
TEST_F(MacroBookTest, StartUpShowsTheFirstMacroMarkedAndSelected) {
  ASSERT_EQ(book().RowCount(), 1);
  EXPECT_EQ(book().CellText(0, kMacroColName), "● 默认宏");
  EXPECT_EQ(book().CellText(0, kMacroColRowCount), "0");
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
  EXPECT_EQ(f.views.macroRowCount, 1);
  EXPECT_EQ(f.views.macroSelection, 0);
  EXPECT_EQ(f.views.Text(Control::PauseAfterMoveClick), "500");
  // Row 1 and column kMacroColumnCount are both past the ends, so CellText gives its empty string.
  EXPECT_EQ(book().CellText(1, 0), "");
  EXPECT_EQ(book().CellText(0, kMacroColumnCount), "");
}

TEST_F(MacroBookTest, NewAsksForANameAndAsksAgainUntilItIsGood) {
  Create("Alpha");
  // Four answers give three refusals and a success: empty, 51 characters (one over 50), a name
  // that matches "Alpha" when case is ignored, and a name that is trimmed to "Beta".
  f.views.textAnswers = {"", std::string(51, 'n'), "ALPHA", "  Beta  "};
  book().OnNew();
  ASSERT_EQ(f.views.textsAsked.size(), 4u);
  EXPECT_EQ(f.views.textsAsked[0].initial, "新宏");
  EXPECT_EQ(f.views.textsAsked[0].prompt, "新宏的名称（1–50个字符）：");
  // AskName puts back what was typed, so the fourth prompt starts from the third answer.
  EXPECT_EQ(f.views.textsAsked[3].initial, "ALPHA");  // asked again with what was typed
  EXPECT_EQ(Messages(), (Lines{"宏名称不能为空", "宏名称不能超过50个字符",
                               "已有名为“ALPHA”的宏（不区分大小写），请换一个名称"}));
  EXPECT_EQ(Names(), (Lines{"● 默认宏", "Alpha", "Beta"}));
  EXPECT_EQ(f.views.macroSelection, 2);
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);  // a new macro is not current
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：新建宏成功...."}));
  // Cancelled: nothing at all.
  f.views.textAnswers = {std::nullopt};
  // AskText gives nullopt, so AskName returns before any check or store.
  book().OnNew();
  EXPECT_EQ(book().RowCount(), 3);
  EXPECT_EQ(f.views.textsAsked.back().initial, "新宏");
}

TEST_F(MacroBookTest, ButtonsThatNeedASelectionSaySo) {
  f.views.macroSelection = -1;
  // Every button that acts on a selection goes through SelectedOrSay, which refuses row -1 before
  // asking anything or opening a dialog.
  for (auto button : {&MacroBook::OnRename, &MacroBook::OnCopy, &MacroBook::OnDelete, &MacroBook::OnMakeCurrent,
                      &MacroBook::OnExport}) {
    f.views.messages.clear();
    (book().*button)();
    ASSERT_EQ(f.views.messages.size(), 1u);
    EXPECT_EQ(f.views.messages[0].text, "请先在宏列表中选择一个宏");
    EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
  }
  EXPECT_EQ(book().RowCount(), 1);
  EXPECT_TRUE(f.views.textsAsked.empty());
  EXPECT_TRUE(f.views.saveNames.empty());
}

TEST_F(MacroBookTest, RenameKeepsTheRulesAndItsOwnNameInAnotherCase) {
  const int64_t beta = Create("Beta");
  Select(beta);
  // "默认宏" is taken by another macro. "BETA" clashes only with the macro itself, which CheckName
  // skips through self.
  f.views.textAnswers = {"默认宏", "BETA"};
  book().OnRename();
  EXPECT_EQ(f.views.textsAsked[0].initial, "Beta");
  EXPECT_EQ(Messages(), (Lines{"已有名为“默认宏”的宏（不区分大小写），请换一个名称"}));
  EXPECT_EQ(Names(), (Lines{"● 默认宏", "BETA"}));
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：重命名宏成功...."}));
}

TEST_F(MacroBookTest, SwitchingShowsTheMacrosRowsSettingsAndOptionsAndSurvivesARestart) {
  ASSERT_TRUE(store().InsertDelay("111"));
  MacroSettings s;
  s.loopIntervalMs = 777;
  s.loop = false;
  s.count = 3;
  s.pauseAfterMoveClickMs = 0;
  // The macro stores its own interval, mode and pause, so each can be told apart from the first
  // macro's.
  const auto second = store().CreateMacro("Second", s, std::vector<StoredOperation>{{0, "延迟", "", "", "", "", "", "222"}});
  ASSERT_TRUE(second);
  book().OnTabPageChanged();
  // The list was reloaded first, so the book has a row for the new macro and Select can find it.
  SwitchTo(*second);

  EXPECT_EQ(book().CurrentMacro(), *second);
  EXPECT_EQ(Names(), (Lines{"默认宏", "● Second"}));
  ASSERT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.app->List().CellText(0, kColDelay), "222");
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "777");
  EXPECT_EQ(f.views.Selection(Control::RunMode), 1);
  EXPECT_EQ(f.views.Text(Control::RunCount), "3");
  EXPECT_EQ(f.app->State().loopInterval, 777);
  EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, 0);
  EXPECT_EQ(f.views.Text(Control::PauseAfterMoveClick), "0");
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：当前宏：Second...."}));

  // Rows added now go to the current macro.
  f.views.SetText(Control::DelayValue, "333");
  f.app->Delay().OnAdd();
  EXPECT_EQ(store().ReadOperations(*second).size(), 2u);
  EXPECT_EQ(store().ReadOperations(kFirstMacroId).size(), 1u);

  // SetCurrentMacro stored the choice, so LoadAtStartup picks "Second" again after the restart.
  ASSERT_TRUE(f.Restart());
  f.views.page = 2;
  EXPECT_EQ(f.app->Macros().CurrentMacro(), *second);
  EXPECT_EQ(f.app->List().RowCount(), 2);
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "777");

  // Back to the first: its own settings.
  f.views.macroSelection = 0;
  // Row 0 is the first macro because the store lists it first.
  f.app->Macros().OnMakeCurrent();
  EXPECT_EQ(f.views.Text(Control::LoopInterval), "20001");
  EXPECT_EQ(f.views.Selection(Control::RunMode), 0);
  EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, 500);
  ASSERT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.app->List().CellText(0, kColDelay), "111");
  f.views.messages.clear();
  // The first macro is already current, so this only shows the informational message.
  f.app->Macros().OnMakeCurrent();
  EXPECT_EQ(Messages(), (Lines{"选中的宏已经是当前宏"}));
}

// The macro made current has its rows counted as the list reads them; the others by the store.
TEST_F(MacroBookTest, SwitchingShowsEveryMacrosRowCount) {
  // The first macro has 1 row, "Second" 2 and "Third" 3.
  ASSERT_TRUE(store().InsertDelay("1"));
  const StoredOperation delay{0, "延迟", "", "", "", "", "", "5"};
  const auto second = store().CreateMacro("Second", {}, std::vector<StoredOperation>(2, delay));
  const auto third = store().CreateMacro("Third", {}, std::vector<StoredOperation>(3, delay));
  ASSERT_TRUE(second && third);
  book().OnTabPageChanged();
  // Switching to each in turn shows that the count from the list, written into the current macro's
  // cell, matches the store's count for the others.
  for (const int64_t id : {*second, *third, kFirstMacroId}) {
    SwitchTo(id);
    ASSERT_EQ(book().CurrentMacro(), id);
    Lines counts;
    for (int r = 0; r < book().RowCount(); ++r) counts.push_back(book().CellText(r, kMacroColRowCount));
    // The first macro comes last and is already current by then, so its turn only brings the
    // message and the counts stay as before.
    EXPECT_EQ(counts, (Lines{"1", "2", "3"})) << "after switching to macro " << id;
  }
}

TEST_F(MacroBookTest, SettingsPageSavesForTheCurrentMacroOnly) {
  const int64_t second = Create("Second");
  SwitchTo(second);
  f.views.SetText(Control::LoopInterval, "1500");
  f.app->Settings().SaveLoopInterval();
  ASSERT_TRUE(f.views.Pick(Control::RunMode, "自定义"));
  f.views.SetText(Control::RunCount, "4");
  f.app->Settings().SaveRunMode();
  // The macro's id is passed to read its rows. Without an id the reads give the first macro's
  // settings, which must stay unchanged.
  EXPECT_EQ(store().ReadLoopInterval(second), "1500");
  EXPECT_EQ(store().ReadRunMode(second)->count, "4");
  EXPECT_EQ(store().ReadLoopInterval(), "20001");
  EXPECT_EQ(store().ReadRunMode()->loopFlag, "TRUE");
}

TEST_F(MacroBookTest, SwitchingAndImportingAreRefusedDuringARun) {
  const int64_t second = Create("Second");
  // Each turn sets one of the three flags RunActive reads, with every other flag reset.
  for (int which = 0; which < 3; ++which) {
    RunState& state = f.app->State();
    state = RunState{};
    if (which == 0) state.running = 1;
    if (which == 1) state.countedRunActive = true;
    if (which == 2) state.passActive = true;
    f.views.messages.clear();
    SwitchTo(second);
    // An open file is offered, so OnImport would reach ImportFile if it were not refused first.
    f.views.openFile = "/no/such/file.json";
    book().OnImport();
    // ImportFile makes its own check, since a dropped file does not pass through OnImport.
    book().ImportFile("/no/such/file.json");
    EXPECT_EQ(Messages(), (Lines{"正在运行，不能切换宏：请先取消运行（取消/F4）",
                                 "正在运行，不能导入宏：请先取消运行（取消/F4）",
                                 "正在运行，不能导入宏：请先取消运行（取消/F4）"}))
        << which;
    EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
  }
  f.app->State() = RunState{};
}

// The first macro is both the last one and the first: the "last" refusal is checked first.
TEST_F(MacroBookTest, DeleteAsksFirstAndNeverTheLastOrTheFirstMacro) {
  book().OnTabPageChanged();
  f.views.macroSelection = 0;
  book().OnDelete();
  EXPECT_EQ(Messages(), (Lines{"这是最后一个宏，不能删除"}));
  const int64_t second = Create("Second");
  f.views.messages.clear();
  f.views.macroSelection = 0;
  // With a second macro present, the first still cannot be deleted, because it holds the older
  // tables' settings.
  book().OnDelete();
  EXPECT_EQ(Messages(), (Lines{"第一个宏保存着原有的运行设置，不能删除"}));
  // Both refusals happen before the yes/no box, so nothing was asked.
  EXPECT_TRUE(f.views.questions.empty());

  ASSERT_TRUE(store().InsertDelay("5", second));
  Select(second);
  f.views.yesNoAnswers = {false};
  book().OnDelete();
  EXPECT_EQ(f.views.questions, (Lines{"确定删除宏“Second”及其全部操作吗？"}));
  EXPECT_EQ(book().RowCount(), 2);
  // Now the question is answered yes. The rows go with the macro, and the first macro's row takes
  // the selection.
  f.views.yesNoAnswers = {true};
  book().OnDelete();
  EXPECT_EQ(Names(), (Lines{"● 默认宏"}));
  EXPECT_EQ(f.views.macroSelection, 0);
  EXPECT_TRUE(store().ReadOperations(second).empty());
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：删除宏成功...."}));
}

// Calls go by name: a rename takes the calls along (in any case they were written), and deleting a
// macro that others play names them in the question.
TEST_F(MacroBookTest, CallsFollowARenameAndADeleteOfACalledMacroNamesItsCallers) {
  const int64_t login = Create("Login");
  const int64_t daily = Create("Daily");
  const int64_t other = Create("Other");
  // Builds a stored row that plays the named macro, from the same fields the editors use.
  const auto call = [](const std::string& name) {
    const WaitRowFields c = FormatCall(name);
    return StoredOperation{0, c.kind, c.x, c.y, c.param1, c.param2, c.param3, c.delay};
  };
  // The call to "Login" in lower case is still found when the macro is renamed, because names are
  // matched without regard to case.
  ASSERT_TRUE(store().InsertOperation(call("login")));  // the first macro, in another case
  ASSERT_TRUE(store().InsertOperation(call("Login"), daily));
  ASSERT_TRUE(store().InsertOperation(call("Daily"), other));
  f.app->List().Reload();

  Select(login);
  f.views.textAnswers = {"Sign in"};
  book().OnRename();
  // OnRename reloads the current macro's list, since no pass is running.
  EXPECT_EQ(f.app->List().CellText(0, kColParam1), "Sign in") << "the current macro's list shows the call renamed";
  EXPECT_EQ(store().ReadOperations(daily)[0].param1, "Sign in");
  EXPECT_EQ(store().ReadOperations(other)[0].param1, "Daily") << "a call to another macro stays";

  Select(login);
  f.views.yesNoAnswers = {false};
  book().OnDelete();
  // The callers are listed in the question after the plain question, in the store's order and
  // joined with "、".
  EXPECT_EQ(f.views.questions.back(),
            "确定删除宏“Sign in”及其全部操作吗？\r\n以下宏运行了它，删除后它们将无法运行：“默认宏”、“Daily”");
  EXPECT_EQ(book().RowCount(), 4);
  Select(other);
  f.views.yesNoAnswers = {false};
  book().OnDelete();
  EXPECT_EQ(f.views.questions.back(), "确定删除宏“Other”及其全部操作吗？") << "nothing plays it";
}

// A "运行宏" row plays the book's macro as stored now, at that macro's own speed; a call back to the
// current macro is a cycle, refused before anything is sent.
TEST_F(MacroBookTest, ACallPlaysTheStoredMacroAndACallBackToTheCurrentOneIsRefused) {
  // "Login" plays at speed 2, so its 100 ms delay takes 50 ms.
  const int64_t login = Create("Login");
  MacroSettings fast;
  fast.speed = 2.0;
  ASSERT_TRUE(store().SetMacroOptions(login, fast));
  ASSERT_TRUE(store().InsertKeys("66", "0", "0", login));
  ASSERT_TRUE(store().InsertDelay("100", login));
  const auto call = [](const std::string& name) {
    const WaitRowFields c = FormatCall(name);
    return StoredOperation{0, c.kind, c.x, c.y, c.param1, c.param2, c.param3, c.delay};
  };
  // The call names "LOGIN", which still finds "Login" because names are matched without regard to
  // case.
  ASSERT_TRUE(store().InsertOperation(call("LOGIN")));
  ASSERT_TRUE(store().InsertKeys("67", "0", "0"));
  f.app->List().Reload();
  f.views.log.clear();
  const int64_t start = f.loop.NowMs();
  f.app->Runs().StartCounted(1);
  // Key 66 comes from the called macro and is sent in place of the call row, before the current
  // macro's own key 67.
  EXPECT_EQ(f.input.calls, (Lines{"keys 66+ 66-", "keys 67+ 67-"}));
  EXPECT_EQ(f.loop.NowMs() - start, 50) << "the called macro's delay at its own speed";

  // Now "Login" calls back to the current macro: a cycle through two macros.
  ASSERT_TRUE(store().InsertOperation(call("默认宏"), login));
  f.input.calls.clear();
  f.views.log.clear();
  f.app->Runs().StartCounted(1);
  EXPECT_TRUE(f.input.calls.empty());
  // The cycle is found before any input is sent, and it is reported in the log.
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：宏“默认宏”调用了自己，无法运行...."}));
}

// Deleting the current macro makes the first macro current: the first in the store's order is
// chosen, not the row next to the deleted one.
TEST_F(MacroBookTest, DeletingTheCurrentMacroMakesTheFirstCurrent) {
  ASSERT_TRUE(store().InsertDelay("111"));
  const int64_t second = Create("Second");
  const int64_t third = Create("Third");
  SwitchTo(second);
  f.views.log.clear();
  f.views.yesNoAnswers = {true};
  Select(second);
  book().OnDelete();
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
  EXPECT_EQ(Names(), (Lines{"● 默认宏", "Third"}));
  // The deleted macro was at row 1. min(1, 2 − 1) = 1, so "Third" is selected.
  EXPECT_EQ(f.views.macroSelection, 1);  // the row below took the deleted one's place
  ASSERT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：删除宏成功....", "系统提示：当前宏：默认宏...."}));
  EXPECT_EQ(store().ReadCurrentMacro(), kFirstMacroId);
  // The current one cannot be deleted during a run: that would switch.
  SwitchTo(third);
  // A current macro cannot be deleted during a run; the refusal is the "switch during run"
  // message, checked before the question.
  f.app->State().running = 1;
  f.views.messages.clear();
  Select(third);
  book().OnDelete();
  EXPECT_EQ(Messages(), (Lines{"正在运行，不能切换宏：请先取消运行（取消/F4）"}));
  EXPECT_EQ(book().RowCount(), 2);
  f.app->State().running = 0;
}

TEST_F(MacroBookTest, ADeleteAfterWhichNoMacroCanBeReadBackSaysSoWithoutCrashing) {
  const int64_t second = Create("Second");
  SwitchTo(second);
  f.views.messages.clear();
  f.views.yesNoAnswers = {true};
  // The delete goes through, and the read that follows it finds no macro at all (another tool's
  // trigger here; a failed read gives the same empty list).
  ASSERT_TRUE(::xs::testing::ExecSql(f.StorePath(), "CREATE TRIGGER 全删 AFTER DELETE ON 宏 BEGIN DELETE FROM 宏; END"));
  // The trigger empties the table as soon as the delete runs, so the reads that follow find no
  // macros.
  Select(second);
  book().OnDelete();
  EXPECT_EQ(Messages(), (Lines{"宏保存失败，请稍后再试"}));
  // With the list empty, the deleted macro had been current, so the first macro is made current
  // without any lookup.
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
}

TEST_F(MacroBookTest, SwitchingToTheFirstMacroWithoutItsRunModeRowShowsTheDefaultNotThePreviousMacros) {
  const int64_t second = Create("Second");
  ASSERT_TRUE(store().SetRunModeCustom("3", second));
  SwitchTo(second);
  ASSERT_EQ(f.views.Selection(Control::RunMode), static_cast<int>(RunMode::CustomCount));
  ASSERT_EQ(f.views.Text(Control::RunCount), "3");
  // Removing every run-mode row leaves the first macro with none.
  ASSERT_TRUE(::xs::testing::ExecSql(f.StorePath(), "DELETE FROM 代码运行次数"));
  SwitchTo(kFirstMacroId);
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
  // The defaults are shown; the mode and count left over from "Second" are not kept.
  EXPECT_EQ(f.views.Selection(Control::RunMode), static_cast<int>(RunMode::InfiniteLoop));
  EXPECT_EQ(f.views.Text(Control::RunCount), "");
}

TEST_F(MacroBookTest, CopyAndDocumentRoundTripKeepEveryFieldAndSetting) {
  MacroSettings s;
  s.loopIntervalMs = 1234;
  s.loop = false;
  s.count = 2;
  s.pauseAfterMoveClickMs = 0;
  s.speed = 0.5;
  s.seed = 42;
  const std::vector<StoredOperation> rows = {
      {0, "鼠标点击", "0", "0", "右键", "双击", "", "0"}, {0, "鼠标移动", "-1280", "1079", "", "", "", "0"},
      {0, "键盘操作", "0", "0", "17", "", "", "0"},       {0, "延迟", "0", "0", "", "", "", "250"}};
  const auto id = store().CreateMacro("Macro", s, rows);
  ASSERT_TRUE(id);
  const auto document = book().DocumentOf(*id);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->name, "Macro");
  EXPECT_EQ(document->settings, s);

  // The copy gets a unique name and is not made current.
  const auto copy = book().AddDocument(*document);
  ASSERT_TRUE(copy);
  const auto again = book().DocumentOf(*copy);
  ASSERT_TRUE(again);
  // UniqueName appends " (2)"; the copy made through the button later gets " (3)".
  EXPECT_EQ(again->name, "Macro (2)");
  EXPECT_EQ(again->settings, s);
  ASSERT_EQ(again->rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& a = again->rows[i];
    const auto& e = rows[i];
    EXPECT_EQ((Lines{a.kind, a.x, a.y, a.param1, a.param2, a.param3, a.delay}),
              (Lines{e.kind, e.x, e.y, e.param1, e.param2, e.param3, e.delay}))
        << i;
  }
  EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);

  // "复制宏" is the same, from the list.
  Select(*id);
  // OnCopy reads the document and adds it, just as this test did by hand.
  book().OnCopy();
  EXPECT_EQ(Names().back(), "Macro (3)");
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：复制宏成功....");
}

TEST_F(MacroBookTest, FirstMacrosDocumentCarriesTheOlderTablesSettings) {
  ASSERT_TRUE(store().SetLoopInterval("4321"));
  ASSERT_TRUE(store().SetRunModeCustom("6"));
  const auto document = book().DocumentOf(kFirstMacroId);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->name, "默认宏");
  EXPECT_EQ(document->settings.loopIntervalMs, 4321);
  EXPECT_FALSE(document->settings.loop);
  EXPECT_EQ(document->settings.count, 6);
  // A value the settings page would refuse (only another tool writes one) goes out as the default.
  ASSERT_TRUE(store().SetLoopInterval("0"));
  // Exportable replaces an interval below 1 with the default of 20001.
  EXPECT_EQ(book().DocumentOf(kFirstMacroId)->settings.loopIntervalMs, 20001);
  // No macro has id 99, so DocumentOf finds nothing.
  EXPECT_FALSE(book().DocumentOf(99));
}

TEST_F(MacroBookTest, AddDocumentMakesTheNameUsable) {
  MacroDocument document;
  // A name of nothing but whitespace cleans to empty and is replaced by the default name for
  // imports.
  document.name = "  \t ";
  const auto blank = book().AddDocument(document);
  ASSERT_TRUE(blank);
  // Sixty characters are stored as the first fifty.
  document.name = std::string(60, 'L');
  const auto longName = book().AddDocument(document);
  ASSERT_TRUE(longName);
  EXPECT_EQ(Names(), (Lines{"● 默认宏", "导入的宏", std::string(50, 'L')}));
  // A document the store refuses leaves nothing behind.
  document.rows = {{0, "延迟", "", "", "", "", "", "not a number"}};
  // The store refuses a delay that is not a number. CreateMacro fails as a whole, so no macro is
  // left behind.
  EXPECT_FALSE(book().AddDocument(document));
  EXPECT_EQ(book().RowCount(), 3);
}

// Whatever is wrong with a file, the reader's own message (what and where) is shown after the
// words that say nothing was stored, and nothing is.
TEST_F(MacroBookTest, BadFileIsRefusedWithTheReadersMessageAndNothingIsStored) {
  ::xs::testing::TempDir dir;
  // Each file fails at a different stage: syntax, format, version, row kind, row range, and the
  // empty file.
  const std::pair<const char*, const char*> files[] = {
      {"not JSON", "not json {"},
      {"another format", R"({"format": "other", "version": 1, "name": "x", "rows": []})"},
      {"a newer version", R"({"format": "xingsuo-macro", "version": 99, "name": "x", "rows": []})"},
      {"an unknown kind", R"({"format": "xingsuo-macro", "version": 1, "name": "x", "rows": [{"kind": "teleport"}]})"},
      {"a row out of range",
       R"({"format": "xingsuo-macro", "version": 1, "name": "x", "rows": [{"kind": "delay", "ms": -1}]})"},
      {"empty", ""},
  };
  std::vector<std::string> paths;
  for (const auto& [name, text] : files) {
    paths.push_back(dir.Path(std::string(name) + ".json"));
    std::ofstream(paths.back()) << text;
  }
  // A path that does not exist is added to the list of bad files.
  paths.push_back(dir.Path("missing.json"));
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    f.views.messages.clear();
    book().ImportFile(path);
    // The reader is run again on its own to get its message.
    const std::string error = ReadMacroFile(path).error;
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(f.views.messages.size(), 1u);
    // The message is the book's prefix followed by the reader's text, unchanged.
    EXPECT_EQ(f.views.messages[0].text, "导入失败，未保存任何内容：\r\n" + error);
    EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(book().RowCount(), 1);
    EXPECT_EQ(book().CurrentMacro(), kFirstMacroId);
    EXPECT_TRUE(f.views.log.empty()) << f.views.log;
  }
  // The open dialog cancelled: nothing.
  f.views.messages.clear();
  f.views.openFile.reset();
  book().OnImport();
  EXPECT_TRUE(f.views.messages.empty());
}

TEST_F(MacroBookTest, ExportOffersTheNameAndSaysWhenTheWriteFails) {
  // FileNameFor turns the "/" into "_" in the name it offers for the file.
  const int64_t id = Create("a/b");
  Select(id);
  f.views.saveFile.reset();  // cancelled
  book().OnExport();
  // The dialog is still asked, even though it is cancelled, and cancelling it shows nothing.
  EXPECT_EQ(f.views.saveNames, (Lines{"a_b.json"}));
  EXPECT_TRUE(f.views.messages.empty());

  ::xs::testing::TempDir dir;
  // A folder that does not exist makes the write fail.
  const std::string path = dir.Path("no/such/folder/a.json");
  f.views.saveFile = path;
  book().OnExport();
  std::string error;
  ASSERT_FALSE(WriteMacroFile(path, *book().DocumentOf(id), &error));
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "导出失败：\r\n" + error);
  EXPECT_TRUE(f.views.log.empty());
}

// Through real files: needs the macro file format, which the macrofile folder provides.
TEST_F(MacroBookTest, ExportThenImportGivesTheSameMacroAndMakesItCurrent) {
  ::xs::testing::TempDir dir;
  const std::string path = dir.Path("second.json");
  MacroSettings s;
  s.loop = false;
  s.count = 2;
  const auto id = store().CreateMacro(
      "Second", s, std::vector<StoredOperation>{{0, "键盘操作", "0", "0", "17", "86", "", "0"}});
  ASSERT_TRUE(id);

  book().OnTabPageChanged();
  Select(*id);
  f.views.saveFile = path;
  book().OnExport();
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：导出宏成功...."}));
  f.views.openFile = path;
  // ImportFile stores the file as a new macro and then switches to it.
  book().OnImport();
  EXPECT_TRUE(f.views.messages.empty()) << f.views.messages[0].text;
  // The name is made unique against the macro just exported, and the imported macro is marked as
  // current.
  EXPECT_EQ(Names(), (Lines{"默认宏", "Second", "● Second (2)"}));
  const auto imported = book().DocumentOf(book().CurrentMacro());
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->settings, s);
  ASSERT_EQ(imported->rows.size(), 1u);
  EXPECT_EQ(imported->rows[0].param2, "86");
  EXPECT_EQ(f.app->List().RowCount(), 1);
  // Selection 1 is the mode for counted runs, since the exported macro had loop off.
  EXPECT_EQ(f.views.Selection(Control::RunMode), 1);
}

// A text row keeps its whole text (its 参数一 holds up to 1000 characters, other rows 50) from the
// key editor through a restart, an export and an import.
TEST_F(MacroBookTest, ATextRowKeepsItsWholeTextThroughRestartExportAndImport) {
  // "第一行\n" is 4 characters, the letters add 994, and the emoji and the quote add 2, making 1000:
  // the upper limit for text rows.
  std::string text = "第一行\n";
  for (int i = 0; i < 994; ++i) text += static_cast<char>('a' + i % 26);
  text += "😀\"";
  // Utf8Length counts characters, so the four-byte emoji counts once.
  ASSERT_EQ(Utf8Length(text), 1000u);
  f.app->Keys().OnOpened();
  f.views.SetText(Control::KeyText, text);
  f.app->Keys().OnAddText();
  ASSERT_EQ(f.app->List().RowCount(), 1);

  // After a restart the row is read back from the store, not from memory.
  ASSERT_TRUE(f.Restart());
  f.views.page = 2;
  ASSERT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.app->List().CellText(0, kColParam1), text);

  ::xs::testing::TempDir dir;
  const std::string path = dir.Path("text.json");
  book().OnTabPageChanged();
  Select(kFirstMacroId);
  f.views.saveFile = path;
  book().OnExport();
  f.views.openFile = path;
  book().OnImport();
  EXPECT_TRUE(f.views.messages.empty()) << f.views.messages[0].text;
  const auto imported = book().DocumentOf(book().CurrentMacro());
  ASSERT_TRUE(imported);
  ASSERT_EQ(imported->rows.size(), 1u);
  EXPECT_EQ(imported->rows[0].kind, "输入文本");
  EXPECT_EQ(imported->rows[0].param1, text);
}

// Wait rows, an image wait's picture included, go out and come back in: the imported macro is
// shown with its waits and each picture is fetched for its own row.
TEST_F(MacroBookTest, WaitRowsAndTheirPicturesGoThroughExportAndImport) {
  // A 3×2 image with six different pixels.
  Image picture(3, 2);
  for (int i = 0; i < 6; ++i) picture.pixels[static_cast<size_t>(i)] = MakeRgb(40 * i, 255 - i, 7 * i);
  const std::vector<uint8_t> png = EncodePng(picture);
  WaitSpec image;
  image.kind = WaitKind::Image;
  image.imageWidth = 3;
  image.imageHeight = 2;
  image.region = PixelRect{-10, 5, 100, 50};
  image.x = -10;
  image.y = 5;
  WaitSpec window;
  window.kind = WaitKind::Window;
  window.process = "notepad.exe";
  // The window wait has no image bytes; the image wait carries its PNG.
  for (const auto& [wait, bytes] : {std::pair{window, std::vector<uint8_t>{}}, std::pair{image, png}}) {
    const WaitRowFields c = FormatWait(wait);
    ASSERT_TRUE(store().InsertOperation({0, c.kind, c.x, c.y, c.param1, c.param2, c.param3, c.delay, bytes}));
  }
  ASSERT_TRUE(f.Restart());
  f.views.page = 2;

  ::xs::testing::TempDir dir;
  const std::string path = dir.Path("waits.json");
  book().OnTabPageChanged();
  Select(kFirstMacroId);
  f.views.saveFile = path;
  book().OnExport();
  f.views.openFile = path;
  book().OnImport();
  // The restart means the rows are exported as stored.
  ASSERT_TRUE(f.views.messages.empty()) << f.views.messages[0].text;
  ASSERT_NE(book().CurrentMacro(), kFirstMacroId);
  const OperationList& list = f.app->List();
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.WaitOf(0), window);
  EXPECT_EQ(list.WaitOf(1), image);
  EXPECT_EQ(list.WaitImagePng(1), png);
  // The first macro's picture and the imported copy's are stored as two separate images.
  EXPECT_EQ(::xs::testing::QueryText(f.StorePath(), "SELECT count(*) FROM 图像"), "2");
}

// ---- Options of the current macro ----

TEST_F(MacroBookTest, SaveOptionsChecksThePauseAndKeepsItPerMacro) {
  // The cases run in order against the same macro. Each refusal leaves the last stored pause, 500,
  // until "0" is saved.
  const struct {
    const char* box;
    const char* message;  // nullptr: saved
    int32_t pauseAfter;
  } cases[] = {
      {"", "移动/点击后停顿不能为空", 500},
      {"-1", "移动/点击后停顿必须是不小于0的整数（毫秒），例如 500", 500},
      {"1.5", "移动/点击后停顿必须是不小于0的整数（毫秒），例如 500", 500},
      {"2147483648", "移动/点击后停顿必须是不小于0的整数（毫秒），例如 500", 500},
      {"0", nullptr, 0},
      {"２５０", nullptr, 250},
  };
  // Full-width digits are read as 250.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    f.views.messages.clear();
    f.views.log.clear();
    f.views.SetText(Control::PauseAfterMoveClick, c.box);
    book().OnSaveOptions();
    if (c.message) {
      EXPECT_EQ(Messages(), (Lines{c.message}));
      EXPECT_TRUE(f.views.log.empty());
    } else {
      EXPECT_TRUE(f.views.messages.empty());
      EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：选项保存成功...."}));
    }
    // Memory and the store agree after each case; after a refusal neither has changed.
    EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, c.pauseAfter);
    EXPECT_EQ(store().ReadMacroSettings(kFirstMacroId)->pauseAfterMoveClickMs, c.pauseAfter);
  }
  // A new macro starts with the default pause, so switching to it shows 500.
  const int64_t second = Create("Second");
  SwitchTo(second);
  EXPECT_EQ(f.views.Text(Control::PauseAfterMoveClick), "500");
  EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, 500);
}

TEST_F(MacroBookTest, AMacroMadeCurrentShowsItsSpeedJitterAndMouseMoveStopAndPlaysWithThem) {
  EXPECT_EQ(f.views.Text(Control::Speed), "1");
  EXPECT_EQ(f.views.Text(Control::JitterMs), "0");
  EXPECT_EQ(f.views.Text(Control::JitterPx), "0");
  EXPECT_FALSE(f.views.Checked(Control::StopOnMouseMove));
  MacroSettings s;
  s.loop = false;
  s.count = 1;
  s.pauseAfterMoveClickMs = 100;
  s.speed = 2.5;
  s.jitterMs = 30;
  s.jitterPx = 4;
  s.stopOnMouseMove = true;
  s.seed = 9;
  const std::vector<StoredOperation> rows = {{0, "鼠标移动", "50", "50", "", "", "", ""},
                                             {0, "延迟", "", "", "", "", "", "500"}};
  const auto second = store().CreateMacro("Second", s, rows);
  ASSERT_TRUE(second);
  book().OnTabPageChanged();
  SwitchTo(*second);
  EXPECT_EQ(f.views.Text(Control::Speed), "2.5");
  EXPECT_EQ(f.views.Text(Control::JitterMs), "30");
  EXPECT_EQ(f.views.Text(Control::JitterPx), "4");
  EXPECT_TRUE(f.views.Checked(Control::StopOnMouseMove));
  // The seed is not shown in any box, but it reaches the playback options together with the shown
  // values.
  EXPECT_EQ(f.app->State().options, (PlaybackOptions{2.5, 30, 4, true, 9}));

  f.views.log.clear();
  // The start key plays the current macro, and the run first logs the seed it uses.
  f.app->Runs().OnHotKey(f.app->State().startHotKeyId);
  EXPECT_EQ(f.views.LogLines().front(), "系统提示：随机种子：9....");
  // (100 + 500) / 2.5 = 240, each wait offset by up to 30.
  EXPECT_GE(f.loop.NowMs(), 240 - 60);
  // The two waits, 100 after the move and 500 for the delay, scaled by speed 2.5, give 240 ms.
  // Each wait is offset by up to 30 ms, so two waits give a tolerance of 60.
  EXPECT_LE(f.loop.NowMs(), 240 + 60);

  SwitchTo(kFirstMacroId);
  EXPECT_EQ(f.views.Text(Control::Speed), "1");
  EXPECT_FALSE(f.views.Checked(Control::StopOnMouseMove));
  EXPECT_EQ(f.app->State().options, PlaybackOptions{});
}

TEST_F(MacroBookTest, SaveOptionsChecksSpeedAndJitterAndKeepsTheMacrosSeed) {
  MacroSettings seeded;
  seeded.seed = 77;
  ASSERT_TRUE(store().SetMacroOptions(kFirstMacroId, seeded));
  const struct {
    Control box;
    const char* text;
    const char* message;  // nullptr: saved
  } cases[] = {
      {Control::Speed, "", "速度必须是0.1到10之间的数，例如 1、2 或 0.5"},
      {Control::Speed, "0.09", "速度必须是0.1到10之间的数，例如 1、2 或 0.5"},
      {Control::Speed, "10.5", "速度必须是0.1到10之间的数，例如 1、2 或 0.5"},
      {Control::Speed, "-1", "速度必须是0.1到10之间的数，例如 1、2 或 0.5"},
      {Control::Speed, "1e1", "速度必须是0.1到10之间的数，例如 1、2 或 0.5"},
      {Control::JitterMs, "-1", "随机延迟必须是不小于0的整数（毫秒），例如 20"},
      {Control::JitterMs, "2.5", "随机延迟必须是不小于0的整数（毫秒），例如 20"},
      {Control::JitterMs, "", "随机延迟必须是不小于0的整数（毫秒），例如 20"},
      {Control::JitterPx, "-3", "随机坐标必须是不小于0的整数（像素），例如 3"},
      {Control::JitterPx, "x", "随机坐标必须是不小于0的整数（像素），例如 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    f.views.messages.clear();
    // Every box is reset to a valid value and then one is broken, so the only message is the one
    // for that box.
    f.views.SetText(Control::Speed, "2");
    f.views.SetText(Control::JitterMs, "15");
    f.views.SetText(Control::JitterPx, "3");
    f.views.SetText(c.box, c.text);
    book().OnSaveOptions();
    EXPECT_EQ(Messages(), (Lines{c.message}));
    // The seed of 77 stored before the loop is still there, and nothing else changed.
    EXPECT_EQ(store().ReadMacroSettings(kFirstMacroId), seeded) << "nothing stored";
    // Memory keeps the speed the macro had when it was shown, 1.
    EXPECT_EQ(f.app->State().options.speed, 1.0);
  }
  f.views.messages.clear();
  f.views.log.clear();
  f.views.SetText(Control::Speed, "0.1");
  f.views.SetText(Control::JitterMs, "15");
  f.views.SetText(Control::JitterPx, "3");
  f.views.SetChecked(Control::StopOnMouseMove, true);
  book().OnSaveOptions();
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.views.LogLines(), (Lines{"系统提示：选项保存成功...."}));
  // The saved settings are the boxes' values on top of the stored settings, so the seed is kept.
  MacroSettings expected = seeded;
  expected.speed = 0.1;
  expected.jitterMs = 15;
  expected.jitterPx = 3;
  expected.stopOnMouseMove = true;
  EXPECT_EQ(store().ReadMacroSettings(kFirstMacroId), expected);
  EXPECT_EQ(f.app->State().options, (PlaybackOptions{0.1, 15, 3, true, 77}));
}

// ---- Playback plays the current macro, in the shown order, with its pause ----

TEST_F(MacroBookTest, F3PlaysTheCurrentMacroInItsOrderWithItsPause) {
  ASSERT_TRUE(store().InsertMove("鼠标移动", "1", "1"));
  MacroSettings s;
  s.loop = false;
  s.count = 1;
  s.pauseAfterMoveClickMs = 40;
  const std::vector<StoredOperation> rows = {{0, "鼠标移动", "2", "2", "", "", "", ""},
                                             {0, "鼠标移动", "3", "3", "", "", "", ""},
                                             {0, "鼠标点击", "", "", "左键", "单击", "", ""}};
  const auto second = store().CreateMacro("Second", s, rows);
  ASSERT_TRUE(second);
  book().OnTabPageChanged();
  SwitchTo(*second);
  // Moving row 1 up swaps the first two rows of "Second".
  f.views.listSelection = 1;
  f.app->List().MoveSelectedUp();
  f.app->Runs().OnHotKey(f.app->State().startHotKeyId);
  EXPECT_EQ(f.input.calls, (Lines{"move 3,3", "move 2,2", "mouse L+ L-"}));
  // Each move or click is followed by the macro's 40 ms pause, so calls start at 0, 40 and 80 ms.
  EXPECT_EQ(f.input.callTimes, (std::vector<int64_t>{0, 40, 80}));
}

}  // namespace
}  // namespace xs
