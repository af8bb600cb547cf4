// The notification-area icon's look and tip through a run, and the balloon of a counted run that
// ended by itself (none for one that was stopped).
#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "app/App.h"
#include "app/TrayStatus.h"

namespace xs {
namespace {

TEST(TrayStatus, LookAndTipFollowTheRun) {
  struct Case {
    const char* name;
    RunState state;
    TrayLook look;
    const char* tip;
    const char* playing = "";  // a run of a macro that is not the current one
  };
  // loopPass is pass 12 of a loop at row 3 of 7. loopWaiting copies it with no pass active and no
  // row playing, so only 第12遍 is left in its tip.
  RunState loopPass;
  loopPass.running = 1;
  loopPass.passActive = true;
  loopPass.passCount = 12;
  loopPass.rowPlaying = 3;
  loopPass.rowsInPass = 7;
  RunState loopWaiting = loopPass;
  loopWaiting.passActive = false;
  loopWaiting.rowPlaying = 0;
  // counted leaves running at 0: countedRunActive alone makes it Running, and 7 - 5 gives 2 of 10
  // passes.
  RunState counted;
  counted.countedRunActive = true;
  counted.passActive = true;
  counted.passCountAtRunStart = 5;
  counted.passCount = 7;
  counted.passesPlanned = 10;
  counted.rowPlaying = 1;
  counted.rowsInPass = 1;
  RunState recording;
  recording.recording = true;
  const Case cases[] = {
      {"idle", RunState{}, TrayLook::Idle, "星梭 - 当前宏：默认宏"},
      {"a loop's pass", loopPass, TrayLook::Running, "星梭 - 当前宏：默认宏\n第12遍 第3/7行"},
      {"a loop between passes", loopWaiting, TrayLook::Running, "星梭 - 当前宏：默认宏\n第12遍"},
      {"a counted run: its own passes", counted, TrayLook::Running, "星梭 - 当前宏：默认宏\n第2/10遍 第1/1行"},
      {"recording", recording, TrayLook::Recording, "星梭 - 当前宏：默认宏\n正在录制"},
      {"another macro's counted run", counted, TrayLook::Running, "星梭 - 当前宏：默认宏\n宏“second” 第2/10遍 第1/1行",
       "second"},
      {"another macro's loop between passes", loopWaiting, TrayLook::Running,
       "星梭 - 当前宏：默认宏\n宏“second” 第12遍", "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The current macro is always 默认宏. A non-empty playing only puts 宏“…” at the head of the
    // second line; the first line stays the same.
    const TrayStatus status = TrayStatusOf("默认宏", c.state, c.playing);
    EXPECT_EQ(status.look, c.look);
    EXPECT_EQ(status.tip, c.tip);
  }
}

TEST(TrayStatus, ABalloonOnlyWhenACountedRunEndsByItself) {
  testing::AppFixture f;
  ASSERT_TRUE(f.Start());
  // Run mode 1 with a count of 2 makes a counted run. The check right after Start expects it to
  // have ended by itself by then, leaving one balloon.
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "2");
  f.app->Runs().Start();
  EXPECT_EQ(f.app->TakeBalloon(), "宏默认宏运行完成");
  // TakeBalloon empties what it returns, so a second take finds nothing.
  EXPECT_EQ(f.app->TakeBalloon(), std::nullopt) << "shown once";
  // Stopped during its pass: no balloon.
  ASSERT_TRUE(f.app->GetStore().InsertDelay("1000"));
  f.app->List().Reload();
  f.loop.After(300, [&] { f.app->Runs().Stop(); });
  f.app->Runs().Start();
  EXPECT_EQ(f.app->TakeBalloon(), std::nullopt);
}

TEST(TrayStatus, TheHideChoiceIsKeptInTheStore) {
  testing::AppFixture f;
  ASSERT_TRUE(f.Start());
  EXPECT_FALSE(f.app->HideToTray());
  f.views.SetChecked(Control::HideToTray, true);
  f.app->OnHideToTrayClicked();
  EXPECT_TRUE(f.app->HideToTray());
  // The choice must survive a restart, both in HideToTray and in the checked box.
  ASSERT_TRUE(f.Restart());
  EXPECT_TRUE(f.app->HideToTray());
  EXPECT_TRUE(f.views.Checked(Control::HideToTray));
}

}  // namespace
}  // namespace xs
