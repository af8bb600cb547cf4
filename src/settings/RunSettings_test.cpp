/*
 * Tests RunSettings on a real store file in a temporary directory with FakeViews, checking message
 * boxes, log text, stored values and control state after each action. Three parameterised tables
 * cover saving the loop interval, saving the run mode and count, and the store's single-row
 * tables. Separate tests cover picking a mode, switching pages and start-up. A store that refuses
 * writes is made with an SQL trigger that aborts every UPDATE on one table. The AppFixture tests
 * drive the whole app and restart it, showing that what was saved is what the next start reads.
 */
#include "settings/RunSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "FakeSystem.h"
#include "FakeViews.h"
#include "SqlFile.h"
#include "settings/Texts.h"

namespace xs {
namespace {

using testing::FakeViews;
using testing::TempDir;

// A trigger that makes the store refuse every write to a table, for the paths where a valid
// value is still not stored.
void RefuseWritesTo(const std::string& storePath, const std::string& table, const char* what) {
  // RAISE(ABORT) in a BEFORE trigger makes each matching write statement fail, while reads of the
  // table keep working.
  const std::string sql = "CREATE TRIGGER refuse_" + table + " BEFORE " + what + " ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
  // The helper demands an empty result from Exec, so a trigger that failed to install stops the
  // helper at once.
  ASSERT_EQ(testing::SqlFile(storePath).Exec(sql), "");
}

// Turns a case name into a valid test name by replacing each non-alphanumeric byte with '_', e.g.
// "int32 max" becomes "int32_max". The cast to unsigned char keeps isalnum defined for bytes above
// 127.
std::string CaseName(std::string n) {
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// RunSettings on a real store file and in-memory views, the controls as the main window makes them.
class RunSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must be newly created, so every test starts from the store's first rows and not
    // from another test's file.
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
    testing::PrepareControls(views);
  }

  // A missing row reads as a default StoredRunMode, so the check compares against its fields
  // rather than failing on an empty optional.
  std::string StoredFlag() { return store.ReadRunMode().value_or(StoredRunMode{}).loopFlag; }
  std::string StoredCount() { return store.ReadRunMode().value_or(StoredRunMode{}).count; }
  // The item is chosen by its visible text, and OnRunModeSelected is then called as the handler of
  // that user pick.
  void PickMode(const char* item) {
    ASSERT_TRUE(views.Pick(Control::RunMode, item));
    settings.OnRunModeSelected();
  }

  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
  FakeViews views;
  StatusLog log{views};
  RunState state;
  // Declared last because members are built in declaration order, and settings takes references to
  // the store, views, log and state above it.
  RunSettings settings{store, views, log, state};
};

// ---- "修改" ----------------------------------------------------------------------------------

struct IntervalCase {
  const char* name;
  const char* box;
  bool storeRefuses;
  // Every case shows exactly one box, the success case included.
  const char* message;  // the one message box shown
  MessageIcon icon;
  // The text ReadLoopInterval returns afterwards, which need not equal the typed text (see "+300"
  // stored as "300").
  const char* storedAfter;
  // The expected state.loopInterval after the save.
  int32_t memoryAfter;
};

// The store starts with the first-row interval 20001, also in memory. Refused input stores
// nothing and leaves memory alone; zero and negatives are refused (a run needs a period >= 1).
const IntervalCase kIntervalCases[] = {
    {"empty", "", false, texts::kIntervalEmpty, MessageIcon::Error, "20001", 20001},
    {"plain", "500", false, texts::kIntervalSaved, MessageIcon::None, "500", 500},
    {"one", "1", false, texts::kIntervalSaved, MessageIcon::None, "1", 1},
    {"int32 max", "2147483647", false, texts::kIntervalSaved, MessageIcon::None, "2147483647", 2147483647},
    {"plus sign", "+300", false, texts::kIntervalSaved, MessageIcon::None, "300", 300},
    {"full-width digits", "１５００", false, texts::kIntervalSaved, MessageIcon::None, "1500", 1500},
    {"zero", "0", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"negative", "-5", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"letters", "abc", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"digits then letters", "12a", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"leading blank", " 500", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"decimal point", "1.5", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"beyond 32 bits", "2147483648", false, texts::kIntervalInvalid, MessageIcon::Error, "20001", 20001},
    {"store refuses", "500", true, texts::kIntervalStoreFailed, MessageIcon::Error, "20001", 20001},
};

class RunSettingsIntervalTable : public RunSettingsTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(RunSettingsIntervalTable, SaveLoopIntervalStoresOnlyWholeNumbersAboveZero) {
  const auto& c = GetParam();
  settings.LoadAtStartup();
  // The fresh store's first row holds 20001. Each case's "unchanged" values rely on this.
  ASSERT_EQ(state.loopInterval, 20001);
  // The trigger is installed after loading, so only the save's UPDATE is refused.
  if (c.storeRefuses) RefuseWritesTo(path, "运行时间", "UPDATE");
  views.SetText(Control::LoopInterval, c.box);
  int32_t duringMessage = -1;
  // The hook reads memory while the box is shown. It stays -1 if no box appears, and must read
  // 20001 even for a successful save, proving the new value is taken only after the box.
  views.duringMessage = [&] { duringMessage = state.loopInterval; };

  settings.SaveLoopInterval();

  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, c.message);
  EXPECT_EQ(views.messages[0].icon, c.icon);
  EXPECT_EQ(store.ReadLoopInterval(), c.storedAfter);
  EXPECT_EQ(state.loopInterval, c.memoryAfter);
  // A pass that runs while the box shows still uses the old interval.
  EXPECT_EQ(duringMessage, 20001);
  // "修改" reports only through the message box and never writes the log.
  EXPECT_EQ(views.log, "");
  // The edit box keeps what the user typed, even when the value is refused.
  EXPECT_EQ(views.Text(Control::LoopInterval), c.box);
}

// Each row runs as its own test, named from its case name.
INSTANTIATE_TEST_SUITE_P(Cases, RunSettingsIntervalTable, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// ---- "设置" ----------------------------------------------------------------------------------

struct ModeCase {
  const char* name;
  // 0 is "无限循环" and 1 is "自定义", as the picks in the later tests show.
  int mode;  // selection of 组合框2
  const char* box;
  bool storeRefuses;
  const char* message;  // nullptr: no message box
  const char* logged;   // the whole log afterwards
  const char* flagAfter;
  const char* countAfter;
  // The text of the run-count box afterwards.
  const char* boxAfter;
};

// The store starts with count 3 and the flag opposite to the chosen mode, so every stored change
// shows. Mode 0 never touches the stored count.
const ModeCase kModeCases[] = {
    {"infinite", 0, "", false, nullptr, texts::kSettingSaved, "TRUE", "3", ""},
    {"infinite empties a leftover count", 0, "9", false, nullptr, texts::kSettingSaved, "TRUE", "3", ""},
    {"infinite refused by the store", 0, "9", true, nullptr, texts::kSettingFailed, "FALSE", "3", "9"},
    {"custom five", 1, "5", false, nullptr, texts::kSettingSaved, "FALSE", "5", "5"},
    {"custom full-width", 1, "１２", false, nullptr, texts::kSettingSaved, "FALSE", "12", "１２"},
    {"custom empty", 1, "", false, texts::kCountEmpty, "", "TRUE", "3", ""},
    {"custom zero", 1, "0", false, texts::kCountInvalid, "", "TRUE", "3", "0"},
    {"custom negative", 1, "-2", false, texts::kCountInvalid, "", "TRUE", "3", "-2"},
    {"custom letters", 1, "abc", false, texts::kCountInvalid, "", "TRUE", "3", "abc"},
    {"custom digits then letters", 1, "5x", false, texts::kCountInvalid, "", "TRUE", "3", "5x"},
    {"custom beyond 32 bits", 1, "99999999999", false, texts::kCountInvalid, "", "TRUE", "3", "99999999999"},
    {"custom refused by the store", 1, "5", true, nullptr, texts::kSettingFailed, "TRUE", "3", "5"},
};

class RunSettingsModeTable : public RunSettingsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunSettingsModeTable, SaveRunModeStoresTheModeAndReportsInTheLog) {
  const auto& c = GetParam();
  // Count 3 is stored with the custom flag. For a custom case the flag is then switched to
  // infinite, which keeps the count at 3, so either mode's save changes the stored flag.
  ASSERT_TRUE(store.SetRunModeCustom("3"));
  if (c.mode == 1) {
    ASSERT_TRUE(store.SetRunModeInfinite());
  }
  // Installed after the setup writes, so only SaveRunMode's own write is refused.
  if (c.storeRefuses) RefuseWritesTo(path, "代码运行次数", "UPDATE");
  views.SetSelection(Control::RunMode, c.mode);
  // The count box is enabled only for custom, as picking the mode would leave it.
  views.SetEnabled(Control::RunCount, c.mode == 1);
  views.SetText(Control::RunCount, c.box);

  settings.SaveRunMode();

  if (c.message) {
    ASSERT_EQ(views.messages.size(), 1u);
    EXPECT_EQ(views.messages[0].text, c.message);
    EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  } else {
    // Success and store failure are reported only in the log, never by a box.
    EXPECT_TRUE(views.messages.empty());
  }
  EXPECT_EQ(views.log, c.logged);
  EXPECT_EQ(StoredFlag(), c.flagAfter);
  EXPECT_EQ(StoredCount(), c.countAfter);
  EXPECT_EQ(views.Text(Control::RunCount), c.boxAfter);
  // Saving never changes the selected mode, whatever the outcome.
  EXPECT_EQ(views.Selection(Control::RunMode), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunSettingsModeTable, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// ---- picking a mode, switching pages, start-up -----------------------------------------------

TEST_F(RunSettingsTest, PickingCustomLogsTheReminderEveryTimeAndShowsTheStoredCount) {
  // Page 1 is the settings page. OnRunModeSelected fills the count box only there.
  views.page = 1;
  PickMode("自定义");
  // Picking the entry already selected still logs the reminder, so it appears twice.
  PickMode("自定义");  // already selected: still a pick
  EXPECT_EQ(views.log, std::string(texts::kCustomReminder) + texts::kCustomReminder);
  EXPECT_TRUE(views.Enabled(Control::RunCount));
  // The stored flag says "无限循环" (first row), yet the stored count is offered.
  EXPECT_EQ(StoredFlag(), "TRUE");
  // A fresh store's first row holds count 10 with the infinite flag, and "自定义" offers that count
  // anyway.
  EXPECT_EQ(views.Text(Control::RunCount), "10");
}

TEST_F(RunSettingsTest, PickingInfiniteEmptiesAndDisablesTheCountWithoutALogLine) {
  views.page = 1;
  PickMode("自定义");
  views.SetText(Control::RunCount, "5");
  // Cleared so that only the infinite pick's output is checked.
  views.log.clear();
  PickMode("无限循环");
  EXPECT_FALSE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "");
  EXPECT_EQ(views.log, "");
  // Picking a mode writes nothing: the stored count is still the first row's 10.
  EXPECT_EQ(StoredCount(), "10");
}

TEST_F(RunSettingsTest, SwitchingToTheSettingsPageLoadsTheStoredModeWithoutReminder) {
  ASSERT_TRUE(store.SetRunModeCustom("7"));
  views.page = 1;
  // OnTabPageChanged reloads only when the current page is 1.
  settings.OnTabPageChanged();
  EXPECT_EQ(views.Selection(Control::RunMode), 1);
  EXPECT_EQ(views.Text(Control::RunMode), "自定义");
  EXPECT_TRUE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "7");
  EXPECT_EQ(views.log, "");
}

TEST_F(RunSettingsTest, SwitchingToTheSettingsPageReplacesAnUnsavedChoice) {
  // Stored: "无限循环" (first row). The user picked "自定义" and typed a count, but did not save.
  views.page = 1;
  PickMode("自定义");
  views.SetText(Control::RunCount, "5");
  // The reload replaces the unsaved "自定义" with 5 by the stored infinite mode.
  settings.OnTabPageChanged();
  EXPECT_EQ(views.Selection(Control::RunMode), 0);
  EXPECT_FALSE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "");
}

TEST_F(RunSettingsTest, SwitchingToAnotherPageChangesNothing) {
  ASSERT_TRUE(store.SetRunModeCustom("7"));
  // On page 0 nothing is loaded, so the controls keep the state PrepareControls gave them.
  views.page = 0;
  settings.OnTabPageChanged();
  EXPECT_EQ(views.Selection(Control::RunMode), 0);
  EXPECT_FALSE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "");
}

TEST_F(RunSettingsTest, StartUpLoadsTheIntervalAndTheStoredModeAndCount) {
  // Decided: the stored mode governs runs from start-up, not only after page 1 was shown.
  ASSERT_TRUE(store.SetLoopInterval("750"));
  ASSERT_TRUE(store.SetRunModeCustom("5"));
  // Start-up sets memory, the interval box and the mode controls in one call, with no page switch
  // needed.
  settings.LoadAtStartup();
  EXPECT_EQ(state.loopInterval, 750);
  EXPECT_EQ(views.Text(Control::LoopInterval), "750");
  EXPECT_EQ(views.Selection(Control::RunMode), 1);
  EXPECT_TRUE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "5");
  EXPECT_EQ(views.log, "");  // no reminder line
}

// Fresh store: interval 20001 and the infinite flag, so the count box is empty and disabled.
TEST_F(RunSettingsTest, StartUpWithTheFirstRowsShowsInfiniteLoop) {
  settings.LoadAtStartup();
  EXPECT_EQ(state.loopInterval, 20001);
  EXPECT_EQ(views.Text(Control::LoopInterval), "20001");
  EXPECT_EQ(views.Selection(Control::RunMode), 0);
  EXPECT_FALSE(views.Enabled(Control::RunCount));
  EXPECT_EQ(views.Text(Control::RunCount), "");
}

TEST(RunSettingsApp, CustomModeSavedBeforeARestartIsSelectedAtStartUp) {
  testing::AppFixture f;
  ASSERT_TRUE(f.Start());
  f.views.page = 1;
  ASSERT_TRUE(f.views.Pick(Control::RunMode, "自定义"));
  f.app->Settings().OnRunModeSelected();
  f.views.SetText(Control::RunCount, "5");
  f.app->Settings().SaveRunMode();

  ASSERT_TRUE(f.Restart());
  // The app restarts on page 0, so the custom selection below comes from start-up and not from a
  // page switch.
  EXPECT_EQ(f.views.page, 0);
  EXPECT_EQ(f.views.Selection(Control::RunMode), 1);
  // The count comes back as it was saved, and the absent reminder shows the selection was set from
  // code.
  EXPECT_EQ(f.views.Text(Control::RunCount), "5");
  EXPECT_TRUE(f.views.Enabled(Control::RunCount));
  EXPECT_EQ(f.views.log.find(texts::kCustomReminder), std::string::npos);
}

// ---- The single-row tables: what is saved is what the next start reads ----------------------

struct SingleRowCase {
  const char* name;
  const char* setup;   // SQL run on a fresh store first
  bool saved;          // the writes find their row
};

// The writes must reach the same row the next start reads: extra rows or a replaced row 1 must not
// split them, and empty tables must make both saves report failure.
const SingleRowCase kSingleRowCases[] = {
    {"fresh store", "", true},
    {"an extra row in each table",
     "INSERT INTO 运行时间 (运行时间) VALUES (777); INSERT INTO 代码运行次数 (运行次数, 是否循环) VALUES (4, 1);", true},
    {"row 1 deleted and another in its place",
     "INSERT INTO 运行时间 (运行时间) VALUES (777); DELETE FROM 运行时间 WHERE 编号 = 1;"
     "INSERT INTO 代码运行次数 (运行次数, 是否循环) VALUES (4, 1); DELETE FROM 代码运行次数 WHERE ID = 1;",
     true},
    {"tables emptied", "DELETE FROM 运行时间; DELETE FROM 代码运行次数;", false},
};

class RunSettingsSingleRowTable : public ::testing::TestWithParam<SingleRowCase> {};

TEST_P(RunSettingsSingleRowTable, ASavedSettingIsReadBackAtTheNextStartOrTheSaveIsAFailure) {
  const auto& c = GetParam();
  testing::AppFixture f;
  ASSERT_TRUE(f.Start());
  // The setup SQL runs after the app created the store, changing the rows before any save; an
  // empty setup leaves the fresh store.
  ASSERT_EQ(testing::SqlFile(f.StorePath()).Exec(c.setup), "");

  f.views.page = 1;
  f.views.SetText(Control::LoopInterval, "1234");
  // The interval is saved before the mode, so the one message box below comes from the interval
  // save.
  f.app->Settings().SaveLoopInterval();
  ASSERT_TRUE(f.views.Pick(Control::RunMode, "自定义"));
  f.app->Settings().OnRunModeSelected();
  f.views.SetText(Control::RunCount, "6");
  f.app->Settings().SaveRunMode();

  // SaveRunMode shows no box when its value is valid, so exactly one box means the interval
  // save's.
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, c.saved ? texts::kIntervalSaved : texts::kIntervalStoreFailed);
  const auto lines = f.views.LogLines();
  const std::string modeLine = c.saved ? texts::kSettingSaved : texts::kSettingFailed;
  // LogLines drops the line ending that the log texts carry, so it is appended back before
  // comparing the last line.
  EXPECT_EQ(lines.back() + "\r\n", modeLine);

  ASSERT_TRUE(f.Restart());
  if (c.saved) {
    EXPECT_EQ(f.views.Text(Control::LoopInterval), "1234");
    EXPECT_EQ(f.views.Selection(Control::RunMode), 1);
    EXPECT_EQ(f.views.Text(Control::RunCount), "6");
  } else {
    // After a failed save the test only requires that the typed values did not come back; what
    // empty tables read as is not fixed here.
    EXPECT_NE(f.views.Text(Control::LoopInterval), "1234");
    EXPECT_NE(f.views.Text(Control::RunCount), "6");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunSettingsSingleRowTable, ::testing::ValuesIn(kSingleRowCases),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace xs
