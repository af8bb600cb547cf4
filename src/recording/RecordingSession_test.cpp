/*
 * Drives a recording session through fake hooks into a real store file and checks the title, the
 * log, the run state and the rows. Fired events reach the session's OnEvent, where the recorder
 * puts final rows in the session's waiting list. A Tick, Stop or the destructor flushes that list
 * through StoredRowSink into both the store and the visible list. Kinds reads the list back. The
 * cases cover refusals, a kill mid-recording, scope exit, hook loss, clock skew and wrap, and a
 * row the store refuses.
 */
#include "recording/RecordingSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeInputHooks.h"
#include "HookEvents.h"
#include "PlaybackRig.h"
#include "recording/StoredRowSink.h"

namespace xs::testing {
namespace {

using namespace hook;
using Lines = std::vector<std::string>;
constexpr MouseButtonCode L = MouseButtonCode::Left;

// Playback wired as the program wires it, on a store file, with "notepad.exe" (pid 10) running
// one window at left 250, top 150, and a recording session on fake hooks.
class RecordingSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.storeReady);
    rig.windows.processes = std::vector<ProcessEntry>{{1, "xingsuo.exe"}, {10, "notepad.exe"}};
    rig.windows.windows = {FakeWindow{100, 10, true, true, {250, 150, 850, 650}}};
    rig.windows.ownPid = 1;
    rig.windows.foreground = 100;
    hooks.metrics = InputMetrics{4, 4, 4, 4, 500};
  }
  // The three codes go in as ignoredKeys, so the recorder leaves those keys out of the rows.
  bool Start() { return session.Start(sink, "F2", {{113, 0}, {114, 0}, {115, 0}}); }
  // The list is filled by the same sink as the store, so its kind column shows what the sink kept,
  // in order.
  std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (int r = 0; r < rig.list.RowCount(); ++r) kinds.push_back(rig.list.CellText(r, kColKind));
    return kinds;
  }

  PlaybackRig rig;
  FakeInputHooks hooks;
  // Declared after rig because it holds references to rig.store and rig.list.
  StoredRowSink sink{rig.store, rig.list};
  // Declared last, so it is destroyed first; its destructor can still flush into sink and call
  // into rig.
  RecordingSession session{hooks, rig.windows, rig.locator, rig.views, rig.log, rig.state, texts::kTitle};
};

TEST_F(RecordingSessionTest, RecordsBetweenStartAndStopWithTitleAndLog) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(session.Active());
  EXPECT_TRUE(hooks.Installed());
  EXPECT_EQ(rig.views.title, "星梭2.5.2【正在录制....】");
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：开始录制，按F2结束....");

  hooks.Fire(KeyDown(65, 1000));
  hooks.Fire(KeyUp(65, 1050));
  EXPECT_TRUE(Kinds().empty()) << "nothing is written inside a hook's call";
  // Only a Tick (or Stop) calls Flush, so the key row reaches the list here and not at KeyUp.
  hooks.Fire(Tick(1060));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作"})) << "a tick hands the final rows over";
  EXPECT_EQ(rig.store.ReadOperations().size(), 1u);
  hooks.Fire(Down(L, 300, 300, 1500));
  hooks.Fire(Up(L, 300, 300, 1550));
  hooks.Fire(Tick(1600));
  // The click still waits for a possible second one.
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作"}));
  // Stop passes NowMs to Finish, which turns the waiting click into its final rows.
  hooks.now = 1600;
  // kept_ adds up every flush, so the count includes the key row kept earlier: 1 + 4 = 5.
  EXPECT_EQ(session.Stop(), 5);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作", "延迟", "窗口复位", "鼠标移动", "鼠标点击"}));
  EXPECT_EQ(rig.store.ReadOperations().size(), 5u);
  EXPECT_EQ(rig.list.CellText(2, kColParam1), "notepad.exe");
  EXPECT_EQ(rig.list.CellText(4, kColParam3), "0") << "the list shows what a reload would";

  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(hooks.Installed());
  EXPECT_EQ(hooks.removals, 1);
  EXPECT_EQ(rig.views.title, texts::kTitle);
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：录制结束，共录制5个操作....");
  EXPECT_FALSE(rig.state.recording);
  // recorder_ was reset by the first Stop, so this one returns before logging.
  EXPECT_EQ(session.Stop(), -1) << "a second stop does nothing";
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：录制结束，共录制5个操作....");
}

TEST_F(RecordingSessionTest, ARecordingWithNothingInItSaysZero) {
  ASSERT_TRUE(Start());
  // Injected input makes no row, so Flush returns early on the empty list and kept_ stays 0.
  hooks.Fire(Injected(KeyDown(65, 1000)));
  EXPECT_EQ(session.Stop(), 0);
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：录制结束，共录制0个操作....");
}

TEST_F(RecordingSessionTest, StartIsRefusedDuringARunAPassOrARecording) {
  struct Case {
    const char* name;
    void (*setUp)(RunState&);
  };
  const Case cases[] = {
      {"a loop run", [](RunState& s) { s.running = 1; }},
      {"a counted run", [](RunState& s) { s.countedRunActive = true; }},
      {"a pass", [](RunState& s) { s.passActive = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored after each case, so each flag is tested alone and the final Start sees a clean
    // state.
    RunState saved = rig.state;
    c.setUp(rig.state);
    const size_t lines = rig.views.LogLines().size();
    EXPECT_FALSE(Start());
    // Start checks the state before Install, so the hooks are never put in.
    EXPECT_EQ(hooks.installs, 0);
    EXPECT_EQ(rig.views.title, texts::kTitle);
    EXPECT_EQ(rig.views.LogLines().size(), lines);
    rig.state = saved;
  }
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Start()) << "one recording at a time";
  EXPECT_EQ(hooks.installs, 1);
}

// With refuse set Install fails; Start resets recorder_, logs the refusal and leaves the title
// alone.
TEST_F(RecordingSessionTest, RefusedHooksAreSaidAndNothingStarts) {
  hooks.refuse = true;
  EXPECT_FALSE(Start());
  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(rig.state.recording);
  EXPECT_EQ(rig.views.title, texts::kTitle);
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：无法监听鼠标和键盘，录制未开始....");
}

TEST_F(RecordingSessionTest, F3DoesNothingWhileRecording) {
  rig.Rows().Keys("65");
  rig.Counted("1");
  ASSERT_TRUE(Start());
  rig.F3();
  EXPECT_TRUE(rig.input.calls.empty());
  EXPECT_EQ(rig.state.passCount, 0);
  session.Stop();
  rig.F3();
  EXPECT_EQ(rig.input.calls.size(), 1u) << "after the recording F3 plays again";
}

TEST_F(RecordingSessionTest, AKillDuringTheRecordingKeepsWhatWasRecorded) {
  ASSERT_TRUE(Start());
  hooks.Fire(KeyDown(162, 1000));
  hooks.Fire(KeyDown(67, 1100));
  hooks.Fire(Down(L, 300, 300, 2000));
  hooks.Fire(MoveTo(400, 300, 2100));
  // This tick flushes every row written so far into the store file before the simulated death.
  hooks.Fire(Tick(2120));
  // The program dies here: no stop, no close of the store. Another start reads the file.
  Store other;
  // A second connection reads the file while the first is still open and never closed.
  ASSERT_TRUE(other.Connect(rig.dir->Path("NBDA.rdb")));
  std::vector<std::string> kinds;
  for (const auto& r : other.ReadOperations()) kinds.push_back(r.kind);
  // Ctrl, still down at the press, is held by a row of its own before it.
  EXPECT_EQ(kinds, (std::vector<std::string>{"键盘操作", "键盘按下", "延迟", "窗口复位", "鼠标移动", "鼠标点击"}));
}

TEST_F(RecordingSessionTest, TheHooksGoWithTheSessionAndTheFinalRowsAreKept) {
  {
    // Leaving the block runs the destructor, which removes the hooks and flushes without calling
    // Finish, so only rows already waiting reach the sink.
    RecordingSession scoped{hooks, rig.windows, rig.locator, rig.views, rig.log, rig.state, texts::kTitle};
    ASSERT_TRUE(scoped.Start(sink, "F2", {}));
    hooks.Fire(KeyDown(65, 1000));
  }
  EXPECT_FALSE(hooks.Installed());
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作"}));
}

// The system removes a slow hook without a word: input it took that the hooks never reported.
TEST_F(RecordingSessionTest, InputTheHooksNeverSawEndsTheRecordingKeepingEveryRow) {
  // Start stamps lastEventMs_ from NowMs, here 1000.
  hooks.now = 1000;
  ASSERT_TRUE(Start());
  hooks.Fire(KeyDown(65, 1100));
  hooks.Fire(KeyUp(65, 1150));
  hooks.Fire(Down(L, 300, 300, 1300));
  hooks.Fire(MoveTo(400, 300, 1400));  // a drag: the button is held
  hooks.lastInput = 1400;
  hooks.Fire(Tick(1450));
  // The last reported event is the move at 1400; 3400 - 1400 = 2000, not above kHooksLostAfterMs.
  hooks.lastInput = 3400;  // input up to the margin after the last event reported: not yet a loss
  hooks.Fire(Tick(3450));
  ASSERT_TRUE(session.Active());
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作", "延迟", "窗口复位", "鼠标移动", "鼠标点击"}));

  // 3401 - 1400 = 2001, above 2000 and below 2^31, so this tick ends the recording. EndLost logs
  // the loss first, then Stop writes the count line. Finish at 3500 adds the delay and the
  // button-release rows.
  hooks.lastInput = 3401;
  hooks.now = 3500;
  hooks.Fire(Tick(3500));
  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(hooks.Installed());
  EXPECT_FALSE(rig.state.recording);
  EXPECT_EQ(rig.views.title, texts::kTitle);
  const Lines log = rig.views.LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "系统提示：系统已停止向本程序报告鼠标和键盘操作，录制提前结束，已录制的操作都已保存....");
  EXPECT_EQ(log.back(), "系统提示：录制结束，共录制7个操作....");
  // The held button is released, as at any end, and every row is in the store.
  const std::vector<std::string> kinds{"键盘操作", "延迟", "窗口复位", "鼠标移动", "鼠标点击", "延迟", "鼠标点击"};
  EXPECT_EQ(Kinds(), kinds);
  EXPECT_EQ(rig.store.ReadOperations().size(), kinds.size());
  EXPECT_EQ(rig.list.CellText(6, kColParam2), "放开");
  EXPECT_EQ(session.Stop(), -1) << "ended once";
}

// A HooksLost event goes straight to EndLost without waiting for a tick; Stop flushes the waiting
// key row.
TEST_F(RecordingSessionTest, TheAdapterSayingItLostEventsEndsTheRecording) {
  ASSERT_TRUE(Start());
  hooks.Fire(KeyDown(65, 1100));
  HookEvent lost;
  lost.type = HookEventType::HooksLost;
  hooks.Fire(lost);
  EXPECT_FALSE(session.Active());
  EXPECT_FALSE(hooks.Installed());
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"键盘操作"}));
  EXPECT_EQ(rig.views.LogLines().back(), "系统提示：录制结束，共录制1个操作....");
}

TEST_F(RecordingSessionTest, AQuietUserOrAClockThatDiffersIsNoLoss) {
  struct Case {
    const char* name;
    std::vector<HookEvent> events;
    std::optional<uint32_t> lastInput;
    uint32_t tickAt;
  };
  // Traced against HooksLost: an hour of quiet has input at 1150, equal to the event, so 0. 1095 -
  // 1100 wraps to 0xFFFFFFFB, at or above 2^31. No value means false. With no event, lastEventMs_
  // is the start stamp 1000. The injected event still moves lastEventMs_ to 4000. 0x100 -
  // 0xFFFFFF00 is 0x200, 512 ms.
  const Case cases[] = {
      {"nobody touches anything for an hour", {KeyDown(65, 1100), KeyUp(65, 1150)}, 1150, 3'601'150},
      {"the system's input stamped a little before the event", {KeyDown(65, 1100)}, 1095, 5000},
      {"the system does not say", {KeyDown(65, 1100)}, std::nullopt, 5000},
      {"no event at all and no input since the start", {}, 1000, 60'000},
      {"input another program sent, which the hooks saw", {Injected(KeyDown(65, 4000))}, 4000, 9000},
      {"the clock wraps", {KeyDown(65, 0xFFFF'FF00u)}, 0x0000'0100u, 0x0000'0200u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset on every pass, because Start reads NowMs and the previous case leaves lastInput set.
    hooks.now = 1000;
    hooks.lastInput = std::nullopt;
    ASSERT_TRUE(Start());
    for (const HookEvent& e : c.events) hooks.Fire(e);
    hooks.lastInput = c.lastInput;
    hooks.Fire(Tick(c.tickAt));
    EXPECT_TRUE(session.Active());
    // Stopping each case lets the next Start pass the one-recording check.
    session.Stop();
  }
}

TEST_F(RecordingSessionTest, ARowTheStoreRefusesIsLeftOutOfTheCount) {
  // The window's owner gets a name of 51 characters plus ".exe", which the store refuses for the
  // 窗口复位 row.
  rig.windows.processes = std::vector<ProcessEntry>{{1, "xingsuo.exe"}, {10, std::string(51, 'n') + ".exe"}};
  ASSERT_TRUE(Start());
  hooks.Fire(Down(L, 300, 300, 1000));
  hooks.Fire(Up(L, 300, 300, 1010));
  hooks.Fire(KeyDown(65, 1100));
  // Flush adds what AddRows returns, so the refused row is neither counted nor shown in the list.
  EXPECT_EQ(session.Stop(), 4) << "the 窗口复位 row, its name over 50 characters, is refused";
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"鼠标移动", "鼠标点击", "延迟", "键盘操作"}));
  EXPECT_EQ(rig.store.ReadOperations().size(), 4u);
}

}  // namespace
}  // namespace xs::testing
