// A macro started by its own play key or by the clock: the keys that are refused, stored, dropped
// on import; the timed starts on the virtual clock (on time, skipped during a run, missed while
// the program was not running, never from a file by itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/App.h"
#include "schedule/Schedule.h"
#include "settings/HotKeyRules.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;

constexpr int kF3 = 114, kF9 = 120;
const HotKey kCtrlShiftF9{kF9, HotKey::kCtrl | HotKey::kShift};

// A macro played once ("自定义", one pass) that moves the cursor to (x, 7).
MacroDocument MoveMacro(const std::string& name, int x) {
  MacroDocument d;
  d.name = name;
  d.settings.loop = false;
  d.settings.count = 1;
  d.settings.pauseAfterMoveClickMs = 0;
  d.rows = {StoredOperation{0, "鼠标移动", std::to_string(x), "7", "", "", "", "0"}};
  return d;
}

bool LogHas(const AppFixture& f, const std::string& line) {
  const auto lines = f.views.LogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int RowOf(AppFixture& f, int64_t macroId) {
  const auto macros = f.app->GetStore().ReadMacros();
  for (size_t i = 0; i < macros.size(); ++i)
    if (macros[i].id == macroId) return static_cast<int>(i);
  return -1;
}

// The user selects the macro on page "宏管理", presses a key in "播放热键" and "设置".
void SetPlayKey(AppFixture& f, int64_t macroId, const HotKey& key) {
  f.views.MacroSelectRow(RowOf(f, macroId));
  f.views.SetHotKey(Control::PlayHotKey, key);
  f.app->Macros().OnSavePlayKey();
}

int IdOfLiveKey(AppFixture& f, const HotKey& key) {
  for (const auto& [id, live] : f.hotKeys.live)
    if (live == key) return id;
  return 0;
}

struct Fixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(f.Start());
    const auto id = f.app->Macros().AddDocument(MoveMacro("second", 42));
    ASSERT_TRUE(id);
    second = *id;
  }
  AppFixture f;
  int64_t second = 0;
};

using PlayKey = Fixture;

TEST_F(PlayKey, PlaysItsMacroWithItsOwnSettingsWhileAnotherIsCurrent) {
  ASSERT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
  SetPlayKey(f, second, kCtrlShiftF9);
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：播放热键保存成功....");
  const int id = IdOfLiveKey(f, kCtrlShiftF9);
  ASSERT_NE(id, 0);

  f.app->OnHotKey(id);
  EXPECT_EQ(f.input.calls, (std::vector<std::string>{"move 42,7"})) << "one pass of its own rows, as its count says";
  EXPECT_FALSE(f.app->State().countedRunActive);
  EXPECT_TRUE(LogHas(f, "系统提示：播放热键启动宏“second”...."));
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId) << "the macro being worked on stays current";

  // Kept across a new start, and registered again.
  ASSERT_TRUE(f.Restart());
  EXPECT_EQ(f.app->GetStore().ReadMacroSettings(second)->playKey, kF9);
  EXPECT_NE(IdOfLiveKey(f, kCtrlShiftF9), 0);
}

// Another macro's run plays its rows as stored and its own settings, leaves the list as it is
// (unmarked: its rows are not the ones shown) and the current macro's settings as they were.
TEST_F(PlayKey, AnotherMacrosRunLeavesTheListAndTheCurrentMacrosSettingsAlone) {
  ASSERT_TRUE(f.app->GetStore().InsertOperation(StoredOperation{0, "鼠标移动", "1", "1", "", "", "", "0"}));
  f.app->List().Reload();
  f.views.listSelection = 0;
  MacroDocument looped = MoveMacro("looped", 9);
  looped.settings.loop = true;
  looped.settings.loopIntervalMs = 1'000;
  looped.settings.speed = 2;
  const auto id = f.app->Macros().AddDocument(looped);
  ASSERT_TRUE(id);
  SetPlayKey(f, *id, kCtrlShiftF9);
  const RunState before = f.app->State();
  ASSERT_EQ(before.pauseAfterMoveClickMs, 500);

  f.app->OnHotKey(IdOfLiveKey(f, kCtrlShiftF9));
  EXPECT_EQ(f.app->State().running, 1);
  f.loop.RunFor(1'200);  // its interval at its speed: a pass at 500 ms and at 1,000 ms
  ASSERT_NE(f.app->Runs().StoredName(), nullptr);
  EXPECT_EQ(*f.app->Runs().StoredName(), "looped");
  EXPECT_EQ(f.input.calls, (std::vector<std::string>{"move 9,7", "move 9,7"}));
  EXPECT_EQ(f.input.callTimes[1] - f.input.callTimes[0], 500);
  EXPECT_EQ(f.app->Tray().tip, "星梭 - 当前宏：默认宏\n宏“looped” 第2遍");
  EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, 500) << "the current macro's, between passes";
  EXPECT_EQ(f.app->State().options, before.options);
  f.app->OnCancel();
  EXPECT_EQ(f.app->Runs().StoredName(), nullptr);
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
  EXPECT_EQ(f.app->List().RowCount(), 1);
  EXPECT_EQ(f.views.listSelection, 0);
  for (const auto& change : f.views.markChanges) EXPECT_LT(change.row, 0) << "no row of the list was marked";

  // F3 plays the list's macro again, and marks its row.
  f.input.calls.clear();
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "1");
  f.app->Runs().Start();
  EXPECT_EQ(f.input.calls, (std::vector<std::string>{"move 1,1"}));
  EXPECT_FALSE(f.views.markChanges.empty());
  EXPECT_EQ(f.views.markChanges.front().row, 0);
}

TEST_F(PlayKey, IsIgnoredDuringARun) {
  SetPlayKey(f, second, kCtrlShiftF9);
  f.app->Runs().Start();  // the first macro loops ("无限循环")
  ASSERT_EQ(f.app->State().running, 1);
  f.app->OnHotKey(IdOfLiveKey(f, kCtrlShiftF9));
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
  EXPECT_TRUE(f.views.messages.empty());
  f.app->Runs().Stop();
}

TEST_F(PlayKey, RefusalsEachWithItsMessageAndNothingStored) {
  const auto third = f.app->Macros().AddDocument(MoveMacro("third", 1));
  ASSERT_TRUE(third);
  SetPlayKey(f, *third, kCtrlShiftF9);
  f.views.messages.clear();
  struct Case {
    const char* name;
    HotKey key;
    std::string message;
  };
  const Case cases[] = {
      {"a typing key alone", {'A', 0}, HotKeyRefusal({'A', 0})},
      {"with Shift only", {'A', HotKey::kShift}, HotKeyRefusal({'A', HotKey::kShift})},
      {"the start key", {kF3, 0}, "热键F3已用于录制、启动或取消，请换一个键"},
      {"another macro's", kCtrlShiftF9, "热键Ctrl+Shift+F9已是宏“third”的播放热键，请换一个键"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.views.messages.clear();
    SetPlayKey(f, second, c.key);
    ASSERT_EQ(f.views.messages.size(), 1u);
    EXPECT_EQ(f.views.messages[0].text, c.message);
    EXPECT_EQ(f.app->GetStore().ReadMacroSettings(second)->playKey, 0);
  }
  // Ctrl with a letter is a hot key; an empty control takes the key away.
  f.views.messages.clear();
  SetPlayKey(f, second, {'P', HotKey::kCtrl});
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_NE(IdOfLiveKey(f, {'P', HotKey::kCtrl}), 0);
  SetPlayKey(f, second, {});
  EXPECT_EQ(IdOfLiveKey(f, {'P', HotKey::kCtrl}), 0);
  EXPECT_EQ(f.app->GetStore().ReadMacroSettings(second)->playKey, 0);
}

TEST_F(PlayKey, AKeyTheSystemRefusesIsSaidAtStartUp) {
  SetPlayKey(f, second, kCtrlShiftF9);
  f.hotKeys.takenChords.insert({kF9, kCtrlShiftF9.modifiers});
  ASSERT_TRUE(f.Restart());
  const auto lines = f.views.LogLines();
  const auto ok = std::find(lines.begin(), lines.end(), "系统提示：软件初始化成功...");
  ASSERT_NE(ok, lines.end());
  EXPECT_NE(std::find(ok, lines.end(), "系统提示：宏“second”的播放热键Ctrl+Shift+F9已被其他程序占用...."), lines.end());
}

TEST_F(PlayKey, AnImportedKeyThatIsTakenOrBreaksTheRulesIsDroppedAndSaid) {
  SetPlayKey(f, second, kCtrlShiftF9);
  struct Case {
    const char* name;
    HotKey key;
    bool kept;
    std::string line;
  };
  const Case cases[] = {
      {"taken by a macro", kCtrlShiftF9, false, "系统提示：宏“taken”的播放热键Ctrl+Shift+F9已被占用或不能作热键，宏未保留热键...."},
      {"the record key", {113, 0}, false, "系统提示：宏“taken”的播放热键F2已被占用或不能作热键，宏未保留热键...."},
      {"a typing key", {'Q', 0}, false, "系统提示：宏“taken”的播放热键Q已被占用或不能作热键，宏未保留热键...."},
      {"free and allowed", {kF9, HotKey::kAlt}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroDocument d = MoveMacro("taken", 3);
    d.settings.playKey = c.key.key;
    d.settings.playKeyModifiers = c.key.modifiers;
    const size_t before = f.views.LogLines().size();
    const auto id = f.app->Macros().AddDocument(d);
    ASSERT_TRUE(id);
    const auto stored = f.app->GetStore().ReadMacroSettings(*id);
    EXPECT_EQ(stored->playKey, c.kept ? c.key.key : 0);
    if (!c.kept) {
      // Stored under a name made unique: the line names the macro as stored.
      std::string line = c.line;
      const std::string name = f.app->GetStore().ReadMacros().back().name;
      line.replace(line.find("taken"), 5, name);
      ASSERT_GT(f.views.LogLines().size(), before);
      EXPECT_EQ(f.views.LogLines()[before], line);
    } else {
      EXPECT_NE(IdOfLiveKey(f, c.key), 0) << "registered at once";
    }
  }
  // A copy never shares its original's key.
  f.views.MacroSelectRow(RowOf(f, second));
  f.app->Macros().OnCopy();
  const auto macros = f.app->GetStore().ReadMacros();
  EXPECT_EQ(f.app->GetStore().ReadMacroSettings(macros.back().id)->playKey, 0);
}

// ---- timed starts on the virtual clock ----

// The local clock follows the event loop from 2026-12-24 07:59:50.000 (+01:00).
struct Timed : Fixture {
  void SetUp() override {
    f.clock.source = [this] {
      const int64_t ms = base + f.loop.NowMs();
      LocalTime t = CivilTime(ms / 1000);
      t.millisecond = static_cast<int>(ms % 1000);
      t.utcOffsetMinutes = 60;
      return t;
    };
    Fixture::SetUp();
  }
  void SetSchedule(int64_t macroId, ScheduleKind kind, const std::string& when, bool enabled) {
    f.views.MacroSelectRow(RowOf(f, macroId));
    f.views.SetSelection(Control::ScheduleKind, static_cast<int>(kind));
    f.views.SetText(Control::ScheduleWhen, when);
    f.views.SetChecked(Control::ScheduleEnabled, enabled);
    f.app->Macros().OnSaveSchedule();
  }
  int64_t base = CivilSeconds(LocalTime{2026, 12, 24, 7, 59, 50}) * 1000;
};

TEST_F(Timed, StartsOnItsSecondNeverBeforeAndIsShownInTheList) {
  SetSchedule(second, ScheduleKind::Daily, "08:00:00", true);
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.app->Macros().CellText(RowOf(f, second), kMacroColSchedule), "每天 08:00:00");
  // Taken early (the store's writes and the checks done), it waits for its second.
  f.loop.RunFor(10'000 - kTimedStartLeadMs);
  EXPECT_TRUE(LogHas(f, "系统提示：定时启动宏“second”...."));
  f.loop.RunFor(2'000);
  ASSERT_EQ(f.input.calls, (std::vector<std::string>{"move 42,7"}));
  EXPECT_GE(f.input.callTimes[0], 10'000) << "never before its second";
  EXPECT_LE(f.input.callTimes[0], 10'001) << "on its second (both clocks count whole ms), on the virtual clock";
  // The next day's start is armed; no second start today.
  f.loop.RunFor(60'000);
  EXPECT_EQ(f.input.calls.size(), 1u);
}

TEST_F(Timed, AStartDueDuringARunIsSkippedAndSaid) {
  SetSchedule(second, ScheduleKind::EveryMinutes, "1", true);
  f.app->Runs().Start();  // the first macro loops
  f.loop.RunFor(11'000);
  EXPECT_TRUE(LogHas(f, "系统提示：宏“second”的定时启动因正在运行而跳过...."));
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
  f.app->Runs().Stop();
  f.loop.RunFor(60'000);
  EXPECT_TRUE(LogHas(f, "系统提示：定时启动宏“second”...."));
  EXPECT_EQ(f.input.calls.back(), "move 42,7");
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
}

TEST_F(Timed, StartsWhileTheProgramWasNotRunningAreMissedNotMadeUp) {
  SetSchedule(second, ScheduleKind::Daily, "08:00:00", true);
  f.app->OnMainWindowDestroying();
  f.app.reset();
  base += 3'600'000;  // an hour later the program starts again
  ASSERT_TRUE(f.Restart());
  EXPECT_TRUE(LogHas(f, "系统提示：错过了宏“second”的定时启动...."));
  f.loop.RunFor(120'000);
  EXPECT_TRUE(f.input.calls.empty());
}

TEST_F(Timed, OnceStartsOnceAndOneInThePastIsRefused) {
  SetSchedule(second, ScheduleKind::Once, "2026-12-24 07:00:00", true);
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "定时启动的时间已经过去，请选一个将来的时间");
  EXPECT_EQ(f.app->GetStore().ReadMacroSettings(second)->schedule, MacroSchedule{});
  f.views.messages.clear();
  SetSchedule(second, ScheduleKind::Once, "2026-12-24 08:00:00", true);
  EXPECT_TRUE(f.views.messages.empty());
  f.views.ShowPage(2);  // page "宏管理", whose list shows the schedule
  f.loop.RunFor(20'000);
  EXPECT_EQ(f.input.calls.size(), 1u);
  EXPECT_FALSE(f.app->GetStore().ReadMacroSettings(second)->schedule.enabled) << "done, switched off";
  EXPECT_EQ(f.app->Macros().CellText(RowOf(f, second), kMacroColSchedule), "一次 2026-12-24 08:00:00（关）");
}

TEST_F(Timed, AFileNeverStartsAnythingByItself) {
  MacroDocument d = MoveMacro("from a file", 9);
  d.settings.schedule = MacroSchedule{ScheduleKind::Daily, "08:00:00", true};
  const auto id = f.app->Macros().AddDocument(d);
  ASSERT_TRUE(id);
  EXPECT_TRUE(LogHas(f, "系统提示：宏“from a file”的定时启动未启用：请在“宏管理”中勾选“启用定时启动”...."));
  const auto stored = f.app->GetStore().ReadMacroSettings(*id)->schedule;
  EXPECT_EQ(stored, (MacroSchedule{ScheduleKind::Daily, "08:00:00", false}));
  f.loop.RunFor(20'000);
  EXPECT_TRUE(f.input.calls.empty());
  // Switched on by the user: it starts.
  f.views.MacroSelectRow(RowOf(f, *id));
  f.app->Macros().OnMacroSelected();
  EXPECT_EQ(f.views.Text(Control::ScheduleWhen), "08:00:00");
  SetSchedule(*id, ScheduleKind::Daily, "08:00:30", true);
  f.loop.RunFor(20'000);
  EXPECT_EQ(f.input.calls, (std::vector<std::string>{"move 9,7"}));
}

}  // namespace
}  // namespace xs
