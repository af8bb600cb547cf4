// Recording as the main window drives it: F2 and "录制/F2", the macro it makes, and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "HookEvents.h"
#include "app/App.h"
#include "app/Texts.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;
namespace hook = ::xs::testing::hook;

constexpr char kRecordedName[] = "录制 2017-02-28 09:05:07";  // the fixture clock's time

// A click at (100, 200), final once the double-click time has passed.
void Click(AppFixture& f) {
  f.hooks.Fire(hook::Down(MouseButtonCode::Left, 100, 200, 1000));
  f.hooks.Fire(hook::Up(MouseButtonCode::Left, 100, 200, 1050));
  f.hooks.now = 2000;
  f.hooks.Fire(hook::Tick(2000));
}

std::vector<std::string> MacroNames(AppFixture& f) {
  std::vector<std::string> names;
  for (const StoredMacro& m : f.app->GetStore().ReadMacros()) names.push_back(m.name);
  return names;
}

void F2(AppFixture& f) { f.app->OnHotKey(f.app->State().recordHotKeyId); }

TEST(Recording, MakesANewCurrentMacroPlayedOnceWithoutPausesAndKeepsItsRows) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(f.hotKeys.registered, (std::vector<int>{114, 115, 113}));  // F2 last: F3 and F4 keep their ids
  F2(f);
  ASSERT_TRUE(f.app->Recording());
  const int64_t id = f.app->Macros().CurrentMacro();
  EXPECT_NE(id, kFirstMacroId);
  EXPECT_EQ(MacroNames(f), (std::vector<std::string>{"默认宏", kRecordedName}));
  const auto settings = f.app->GetStore().ReadMacroSettings(id);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->loop);
  EXPECT_EQ(settings->count, 1);
  EXPECT_EQ(settings->pauseAfterMoveClickMs, 0);
  EXPECT_EQ(f.app->State().pauseAfterMoveClickMs, 0);
  EXPECT_EQ(f.views.title, std::string(texts::kTitle) + "【正在录制....】");
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：开始录制，按F2结束....");

  Click(f);
  // Stored as recorded, before the recording ends.
  EXPECT_EQ(f.app->GetStore().ReadOperations(id).size(), 2u);
  EXPECT_EQ(f.app->List().RowCount(), 2);
  // F3 does nothing while recording; F4 ends it.
  f.app->OnHotKey(f.app->State().startHotKeyId);
  EXPECT_TRUE(f.input.calls.empty());
  EXPECT_TRUE(f.app->Recording());
  f.app->OnHotKey(f.app->State().stopHotKeyId);
  EXPECT_FALSE(f.app->Recording());
  EXPECT_EQ(f.hooks.removals, 1);
  EXPECT_EQ(f.views.title, texts::kTitle);
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：录制结束，共录制2个操作....");

  ASSERT_TRUE(f.Restart());
  EXPECT_EQ(f.app->Macros().CurrentMacro(), id);
  EXPECT_EQ(f.app->List().RowCount(), 2);
  // F3 now plays it once, without pauses.
  f.app->OnHotKey(f.app->State().startHotKeyId);
  EXPECT_EQ(f.input.calls, (std::vector<std::string>{"move 100,200", "mouse L+ L-"}));
}

// With "取消" on Ctrl+F9, a plain F9 is the user's key and goes into the recording; Ctrl+F9 ends it
// and is left out, its Ctrl with it.
TEST(Recording, OnlyTheExactCombinationOfAHotKeyIsLeftOut) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.views.SetHotKey(Control::RecordHotKey, HotKey{113, 0});
  f.views.SetHotKey(Control::StartHotKey, HotKey{114, 0});
  f.views.SetHotKey(Control::StopHotKey, HotKey{120, HotKey::kCtrl});
  f.app->HotKeyOptions().OnSave();
  F2(f);
  ASSERT_TRUE(f.app->Recording());
  f.hooks.Fire(hook::KeyDown(120, 1000));
  f.hooks.Fire(hook::KeyUp(120, 1050));
  f.hooks.Fire(hook::KeyDown(162, 1200));
  f.hooks.Fire(hook::KeyDown(120, 1210));
  f.app->OnHotKey(f.app->State().stopHotKeyId);
  ASSERT_FALSE(f.app->Recording());
  const auto rows = f.app->GetStore().ReadOperations(f.app->Macros().CurrentMacro());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "键盘操作");
  EXPECT_EQ(rows[0].param1, "120");
}

TEST(Recording, ButtonAndCancelToggleAndASecondRecordingGetsItsOwnName) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.app->ToggleRecording();
  ASSERT_TRUE(f.app->Recording());
  f.app->ToggleRecording();
  EXPECT_FALSE(f.app->Recording());
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：录制结束，共录制0个操作....");
  f.app->ToggleRecording();  // same second: the name is made unique
  ASSERT_TRUE(f.app->Recording());
  f.app->OnCancel();
  EXPECT_FALSE(f.app->Recording());
  const auto names = MacroNames(f);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], kRecordedName);
  EXPECT_NE(names[2], kRecordedName);
  EXPECT_EQ(names[2].rfind(kRecordedName, 0), 0u);
  EXPECT_EQ(f.hooks.installs, 2);
  EXPECT_EQ(f.hooks.removals, 2);
}

TEST(Recording, RefusedDuringARunAndWhenTheSystemRefusesTheHooks) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.app->Runs().Start();  // "无限循环"
  ASSERT_EQ(f.app->State().running, 1);
  F2(f);
  EXPECT_FALSE(f.app->Recording());
  EXPECT_EQ(f.hooks.installs, 0);
  EXPECT_EQ(MacroNames(f).size(), 1u);
  f.app->OnCancel();
  ASSERT_EQ(f.app->State().running, 0);

  f.hooks.refuse = true;
  F2(f);
  EXPECT_FALSE(f.app->Recording());
  EXPECT_EQ(f.hooks.installs, 1);
  EXPECT_EQ(MacroNames(f), (std::vector<std::string>{"默认宏"}));  // the empty macro is gone
  EXPECT_EQ(f.app->Macros().CurrentMacro(), kFirstMacroId);
  EXPECT_EQ(f.views.title, texts::kTitle);
  const auto lines = f.views.LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "系统提示：无法监听鼠标和键盘，录制未开始....");
}

TEST(Recording, ClosingTheWindowEndsItAndKeepsWhatWasRecorded) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  F2(f);
  const int64_t id = f.app->Macros().CurrentMacro();
  // No tick after the click: it waits in memory until the end.
  f.hooks.Fire(hook::Down(MouseButtonCode::Left, 100, 200, 1000));
  f.hooks.Fire(hook::Up(MouseButtonCode::Left, 100, 200, 1050));
  f.hooks.now = 2000;
  ASSERT_TRUE(f.Restart());
  EXPECT_FALSE(f.hooks.Installed());
  EXPECT_EQ(f.app->Macros().CurrentMacro(), id);
  EXPECT_EQ(f.app->List().RowCount(), 2);
}

TEST(Recording, TakenF2IsSaidAfterTheOtherHotKeys) {
  AppFixture f;
  f.hotKeys.taken = {113, 114, 115};
  ASSERT_TRUE(f.Start());
  const auto lines = f.views.LogLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5], "系统提示：热键F2已被其他程序占用，请用按钮录制....");
  // The button still records.
  f.app->ToggleRecording();
  EXPECT_TRUE(f.app->Recording());
}

}  // namespace
}  // namespace xs
