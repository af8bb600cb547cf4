/*
 * Drives RunPlayer end to end against fakes. A FakePlayerSystem supplies input, hot keys, windows,
 * a screen and a virtual event loop, a CapturedOut keeps standard output and error apart, and a
 * lambda stands in for the macro file reader. Scripted hot keys and signals are queued at virtual
 * times and reach the player through the PlayerEvents pointer it hands to Route, so tests can
 * check both what was sent and when. The tests cover counted and looping runs, every way of
 * stopping, refused input, wait rows, bad arguments and files, dry runs, and calls and jumps
 * across files.
 */
#include "player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FakeEventLoop.h"
#include "FakeScreen.h"
#include "FakeSystem.h"
#include "FlowSketch.h"
#include "PlaybackRig.h"
#include "operations/Texts.h"
#include "playback/Texts.h"
#include "player/RunPlan.h"
#include "player/Texts.h"
#include "vision/Png.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;
using Times = std::vector<int64_t>;

// Expected lines are the text constants with their two-character line ending cut off, because
// lines reach CapturedOut without it.
std::string Line(const char* text) {
  std::string s = text;
  return s.substr(0, s.size() - 2);  // the console drops the "\r\n"
}
// The counter line printed after a pass: the prefix followed by the pass number, so the third pass
// gives the prefix then "3".
std::string CountLine(int n) { return std::string(texts::kPassCountPrefix) + std::to_string(n); }

// The two streams are kept in separate lists so a test can say which one a message went to.
class CapturedOut : public ConsoleOut {
 public:
  void Line(std::string_view s) override { out.emplace_back(s); }
  void ErrorLine(std::string_view s) override { err.emplace_back(s); }
  Lines out, err;
};

// The platform as the player sees it: fakes of every port, and events delivered inside the
// virtual loop's waits as a real loop would deliver them.
class FakePlayerSystem : public PlayerSystem {
 public:
  // Each attempt is counted so tests can prove no connection was tried. A non-empty connectError
  // both fails the call and becomes its message.
  bool Connect(std::string& error) override {
    ++connects;
    if (!connectError.empty()) error = connectError;
    return connectError.empty();
  }
  PlayerPorts Ports() override { return {input, loop, hotKeys, windows}; }
  // Ticks and the scripted events below are passed on only once the player has routed its events;
  // before that the null pointer makes them vanish.
  void Route(PlayerEvents* e) override {
    events = e;
    loop.SetTickHandler([this] {
      if (events) events->OnTimerTick();
    });
  }

  // Scripted events at virtual times.
  void F4At(int64_t t) {
    // The press carries the id the player would have received for its registration, so the player
    // treats it as its own stop key.
    loop.At(t, [this] {
      if (events) events->OnHotKey(f4Id());
    });
  }
  // The signal is delivered at t inside whatever wait the loop is in, the way a byte on the signal
  // pipe would wake a real loop.
  void SignalAt(int64_t t, StopSignal s) {
    loop.At(t, [this, s] {
      if (events) events->OnStopSignal(s);
    });
  }
  // When 115 is marked taken the player receives no id for it, and the scripted press carries 0
  // instead of 1.
  int f4Id() const {
    // FakeHotKeys hands out ids from 1 in order; the player registers F4 alone.
    return hotKeys.taken.count(115) ? 0 : 1;
  }

  // Declared before the input fake, which is built with a pointer to it; members are constructed
  // in declaration order.
  FakeEventLoop loop;
  HookedInput input{&loop};
  FakeHotKeys hotKeys;
  FakeWindowSystem windows;
  FakeScreen screen;
  ScreenReader* Screen() override { return &screen; }
  PlayerEvents* events = nullptr;
  std::string connectError;
  int connects = 0;
};

StoredOperation Row(const char* kind, std::string x, std::string y, std::string p1, std::string p2, std::string p3,
                    std::string delay) {
  return StoredOperation{0, kind, std::move(x), std::move(y), std::move(p1), std::move(p2), std::move(p3),
                         std::move(delay)};
}
StoredOperation Move(int x, int y) { return Row(texts::kKindMove, std::to_string(x), std::to_string(y), "0", "0", "0", "0"); }
StoredOperation Click(const char* button, const char* action) {
  return Row(texts::kKindClick, "0", "0", button, action, "0", "0");
}
StoredOperation Delay(int ms) { return Row(texts::kKindDelay, "0", "0", "0", "0", "0", std::to_string(ms)); }
StoredOperation KeyHold(bool down, int code) {
  return Row(down ? texts::kKindKeyDown : texts::kKindKeyUp, "0", "0", std::to_string(code), "", "", "0");
}
StoredOperation Keys(int k1, int k2 = 0) { return Row(texts::kKindKeys, "0", "0", std::to_string(k1), std::to_string(k2), "0", "0"); }

// A document that plays `count` passes one after another, under a fixed name.
MacroDocument Counted(int count, std::vector<StoredOperation> rows) {
  MacroDocument m;
  m.name = "测试";
  m.settings.loop = false;
  m.settings.count = count;
  m.rows = std::move(rows);
  return m;
}
// The count of 1 inherited from Counted plays no part once the loop flag is set.
MacroDocument Looping(int intervalMs, std::vector<StoredOperation> rows) {
  MacroDocument m = Counted(1, std::move(rows));
  m.settings.loop = true;
  m.settings.loopIntervalMs = intervalMs;
  return m;
}

class PlayerTest : public ::testing::Test {
 protected:
  // The whole program with a file that reads as `macro` (or as the reader's error).
  int Play(std::vector<std::string> args) {
    // Every requested path is recorded. A non-empty readError fails every read with that message;
    // otherwise every path reads as `macro`.
    return RunPlayer(args, out, system, [this](const std::string& path) {
      readPaths.push_back(path);
      if (!readError.empty()) return MacroReadResult{std::nullopt, readError};
      return MacroReadResult{macro, {}};
    });
  }

  FakePlayerSystem system;
  CapturedOut out;
  MacroDocument macro;
  std::string readError;
  Lines readPaths;
};

TEST_F(PlayerTest, ACountedFilePlaysItsPassesWithTheWindowsLogLinesAndEndsWithZero) {
  macro = Counted(2, {Move(10, 20), Click("左键", "双击"), Delay(300), Keys(17, 65)});
  EXPECT_EQ(Play({"m.json"}), kExitDone);
  EXPECT_EQ(readPaths, Lines{"m.json"});
  // Three input calls per pass: the delay row sends nothing, and the double click is two
  // press-release pairs in one call.
  const Calls pass{"move 10,20", "mouse L+ L- L+ L-", "keys 17+ 65+ 17- 65-"};
  Calls both = pass;
  both.insert(both.end(), pass.begin(), pass.end());
  EXPECT_EQ(system.input.calls, both);
  // Move at 0, its pause, the click at 500, its pause, the delay to 1300, keys; the second pass
  // follows at once.
  EXPECT_EQ(system.input.callTimes, (Times{0, 500, 1300, 1300, 1800, 2600}));
  // The delay row logs a line although it sends nothing, and the counter line closes each pass.
  const Lines passLines{Line(texts::kDidMouse), Line(texts::kDidDelay), Line(texts::kDidKeys)};
  Lines expected = passLines;
  expected.push_back(CountLine(1));
  expected.insert(expected.end(), passLines.begin(), passLines.end());
  expected.push_back(CountLine(2));
  EXPECT_EQ(out.out, expected);
  EXPECT_TRUE(out.err.empty());
  EXPECT_EQ(system.hotKeys.registered, (std::vector<int>{115})) << "F4 alone is grabbed";
}

TEST_F(PlayerTest, TheCommandLineOverridesTheFilesModeCountAndInterval) {
  macro = Looping(5000, {Keys(65)});
  EXPECT_EQ(Play({"m.json", "--count", "3"}), kExitDone);
  EXPECT_EQ(system.input.calls.size(), 3u);
  EXPECT_EQ(out.out.back(), CountLine(3));

  // A fresh system, because the first run has already advanced the virtual clock and recorded
  // calls.
  FakePlayerSystem again;
  macro = Counted(7, {Keys(65)});
  // F4 at 350 lands between the third tick at 300 and the fourth at 400, so exactly three passes
  // play although the file asks for seven.
  again.F4At(350);
  CapturedOut out2;
  const std::vector<std::string> args{"m.json", "--loop", "100"};
  const int code = RunPlayer(args, out2, again, [this](const std::string&) { return MacroReadResult{macro, {}}; });
  EXPECT_EQ(code, kExitStopped);
  // The first pass comes with the first tick; each pass ends at once, so ticks are 100 apart.
  EXPECT_EQ(again.input.callTimes, (Times{100, 200, 300}));
  // A loop prints a start line and a stop line, unlike the counted run above, whose output ends on
  // the counter.
  EXPECT_EQ(out2.out, (Lines{Line(texts::kRunStarted), Line(texts::kDidKeys), CountLine(1), Line(texts::kDidKeys),
                             CountLine(2), Line(texts::kDidKeys), CountLine(3), Line(texts::kRunStopped)}));
}

// Every way a run can be stopped, in a loop and in a counted run, while a "键盘按下" holds Ctrl
// and a "按下" the left button through a long delay: the exit code tells the way, the stop comes
// at once, and nothing stays held.
struct StopCase {
  const char* name;
  bool loop;
  enum { F4, Interrupt, Terminate } how;
  int exitCode;
};

class PlayerStopTest : public PlayerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PlayerStopTest, StopsAtOnceReleasesWhatItHoldsAndSaysHowItEnded) {
  const StopCase& c = GetParam();
  const std::vector<StoredOperation> rows{KeyHold(true, 17), Click("左键", "按下"), Delay(60000), Click("左键", "放开"),
                                          KeyHold(false, 17)};
  macro = c.loop ? Looping(100, rows) : Counted(5, rows);
  // Trace: a loop's first pass starts on the tick at 100, and the pause after the press takes 500,
  // so the delay begins at 600 and the stop at 1600 is 1000 ms into it. A counted run starts at 0,
  // which gives 1500.
  const int64_t stopAt = c.loop ? 100 + 500 + 1000 : 500 + 1000;  // inside the long delay
  switch (c.how) {
    case StopCase::F4: system.F4At(stopAt); break;
    case StopCase::Interrupt: system.SignalAt(stopAt, StopSignal::Interrupt); break;
    case StopCase::Terminate: system.SignalAt(stopAt, StopSignal::Terminate); break;
  }
  EXPECT_EQ(Play({"m.json"}), c.exitCode);
  // Only the first two rows are played. The button release and key-up come from the player letting
  // go at the stop, not from the rows after the delay.
  EXPECT_EQ(system.input.calls, (Calls{"keys 17+", "mouse L+", "mouse L-", "keys 17-"}));
  EXPECT_EQ(system.input.callTimes.back(), stopAt) << "released at the stop, not after the delay";
  EXPECT_TRUE(system.input.heldButtons.empty());
  EXPECT_TRUE(system.input.heldKeys.empty());
  EXPECT_EQ(system.loop.NowMs(), stopAt) << "the player returns at the stop";
  // Only the loop's last line is pinned; a counted run stopped early is not required to end with
  // this line.
  if (c.loop) {
    EXPECT_EQ(out.out.back(), Line(texts::kRunStopped));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayerStopTest,
    ::testing::Values(StopCase{"F4InALoop", true, StopCase::F4, kExitStopped},
                      StopCase{"F4InACountedRun", false, StopCase::F4, kExitStopped},
                      StopCase{"CtrlCInALoop", true, StopCase::Interrupt, kExitInterrupt},
                      StopCase{"CtrlCInACountedRun", false, StopCase::Interrupt, kExitInterrupt},
                      StopCase{"SigtermInALoop", true, StopCase::Terminate, kExitTerminate},
                      StopCase{"SigtermInACountedRun", false, StopCase::Terminate, kExitTerminate}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AStopInAMacroOfKeyRowsOnlyIsSeenBetweenRows) {
  macro = Counted(1000, {Keys(65)});
  int batches = 0;
  // Right after the 5th key batch Ctrl+C arrives, as a byte in the signal pipe would.
  system.input.afterCall = [this, &batches] {
    if (++batches == 5) system.SignalAt(system.loop.NowMs(), StopSignal::Interrupt);
  };
  EXPECT_EQ(Play({"m.json"}), kExitInterrupt);
  // Five calls and not six: the stop is seen before the sixth key row starts.
  EXPECT_EQ(system.input.calls.size(), 5u);
}

TEST_F(PlayerTest, ASignalBeforeTheStartStopsItBeforeAnythingIsSent) {
  macro = Counted(3, {Keys(65)});
  // At time 0 the signal is pending before the first row, so nothing is sent and nothing is
  // printed.
  system.SignalAt(0, StopSignal::Terminate);
  EXPECT_EQ(Play({"m.json"}), kExitTerminate);
  EXPECT_TRUE(system.input.calls.empty());
  EXPECT_TRUE(out.out.empty());
}

TEST_F(PlayerTest, ACountedRunThatEndsOnAPressReleasesTheButtonAtTheEnd) {
  macro = Counted(1, {Click("右键", "按下")});
  EXPECT_EQ(Play({"m.json"}), kExitDone);
  // The file never releases the right button. The release is added at the end of a run that ended
  // normally, not only after a stop.
  EXPECT_EQ(system.input.calls, (Calls{"mouse R+", "mouse R-"}));
  EXPECT_TRUE(system.input.heldButtons.empty());
}

TEST_F(PlayerTest, AnF4RowReachesTheTargetInsteadOfStoppingThePlayer) {
  // The system as it is: the grab takes F4, synthetic or not, and reports it.
  system.input.hotKeyTakes = [this](const KeyEvent& e) {
    for (const auto& [id, key] : system.hotKeys.live) {
      if (key.key != e.virtualKey) continue;
      system.loop.Post([this, id = id] {
        if (system.events) system.events->OnHotKey(id);
      });
      return true;
    }
    return false;
  };
  // The short delay after each F4 row gives the loop a wait in which a posted hot-key event would
  // be delivered.
  macro = Counted(2, {Keys(115), Delay(10)});
  EXPECT_EQ(Play({"m.json"}), kExitDone);
  EXPECT_EQ(system.input.calls, (Calls{"keys 115+ 115-", "keys 115+ 115-"}));
  EXPECT_EQ(system.hotKeys.live.size(), 1u) << "F4 is grabbed again after each send";
}

TEST_F(PlayerTest, F4TakenIsSaidAndCtrlCStillStops) {
  // With 115 taken the grab fails. The player says so on standard error and plays on, leaving the
  // interrupt signal as the only stop here.
  system.hotKeys.taken.insert(115);
  macro = Looping(100, {Keys(65)});
  system.SignalAt(250, StopSignal::Interrupt);
  system.F4At(150);  // the key is someone else's: nothing of ours sees it
  EXPECT_EQ(Play({"m.json"}), kExitInterrupt);
  EXPECT_EQ(out.err, Lines{texts::kF4Taken});
  // Ticks at 100 and 200 send, and the signal at 250 ends the run before the tick at 300.
  EXPECT_EQ(system.input.callTimes, (Times{100, 200}));
}

TEST_F(PlayerTest, TheFirstStopDecidesTheExitCode) {
  macro = Looping(100, {Delay(1000)});
  // F4 at 150 stops the run inside the first pass's 1000 ms delay. The terminate signal scheduled
  // after it does not change the exit code.
  system.F4At(150);
  system.SignalAt(160, StopSignal::Terminate);
  EXPECT_EQ(Play({"m.json"}), kExitStopped);
}

// Input the system refused is a failure, never a success: exit 5, whatever else ended the run.
struct RefusedCase {
  const char* name;
  enum { None, F4, Interrupt } stop;
  int exitCode;
};

class PlayerRefusedTest : public PlayerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PlayerRefusedTest, RefusedInputEndsWithFiveBeforeAnyOtherCode) {
  const RefusedCase& c = GetParam();
  macro = Counted(2, {Keys(65), Delay(1000)});
  // With acceptLimit 0 every key send is refused. Each stop at 500 falls inside the first pass's
  // 1000 ms delay, and each case still ends with kExitInputRefused.
  system.input.acceptLimit = 0;
  if (c.stop == RefusedCase::F4) system.F4At(500);
  if (c.stop == RefusedCase::Interrupt) system.SignalAt(500, StopSignal::Interrupt);
  EXPECT_EQ(Play({"m.json"}), c.exitCode);
  // The refusal is logged on standard output with the other log lines, not on standard error.
  EXPECT_NE(std::find(out.out.begin(), out.out.end(), Line(texts::kKeysRefused)), out.out.end());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayerRefusedTest,
    ::testing::Values(RefusedCase{"RunToItsEnd", RefusedCase::None, kExitInputRefused},
                      RefusedCase{"ThenF4", RefusedCase::F4, kExitInputRefused},
                      RefusedCase{"ThenCtrlC", RefusedCase::Interrupt, kExitInputRefused}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- wait rows ----

StoredOperation Wait(const WaitSpec& wait) {
  // The row is built from FormatWait's fields, so the test never spells out how a wait is stored.
  const WaitRowFields f = FormatWait(wait);
  return StoredOperation{0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay};
}
WaitSpec RedAt(int x, int y, int32_t timeoutMs, WaitTimeout onTimeout) {
  WaitSpec w;
  w.kind = WaitKind::Color;
  w.x = x;
  w.y = y;
  w.color = 0xFF0000;
  w.timeoutMs = timeoutMs;
  w.onTimeout = onTimeout;
  return w;
}
// A wait log line: the prefix, the elapsed milliseconds, then the suffix without its line ending.
std::string WaitLine(const char* prefix, int64_t ms, const char* suffix) {
  return prefix + std::to_string(ms) + Line(suffix);
}

struct PlayerWaitCase {
  const char* name;
  bool loop;
  bool red;             // the point is red from the start
  WaitTimeout onTimeout;
  bool refused;         // the system refuses the click before the wait
  int exitCode;
  Lines log;
};

// Each case plays a left press, a 400 ms wait for red at (30,40), then a key. A wait met at once
// reports 0 ms and one that runs out reports 400. Running out with Stop drops the key row and ends
// the run with kExitWaitRanOut. A refused press before the wait outranks that code.
const PlayerWaitCase kPlayerWaitCases[] = {
    {"met: the run goes on", false, true, WaitTimeout::Stop, false, kExitDone,
     {Line(texts::kDidMouse), WaitLine(texts::kWaitMetPrefix, 0, texts::kWaitMetSuffix), Line(texts::kDidKeys),
      CountLine(1)}},
    {"ran out and skipped", false, false, WaitTimeout::Skip, false, kExitDone,
     {Line(texts::kDidMouse), WaitLine(texts::kWaitRanOutPrefix, 400, texts::kWaitRanOutSkipSuffix),
      Line(texts::kDidKeys), CountLine(1)}},
    {"ran out and stopped a counted run", false, false, WaitTimeout::Stop, false, kExitWaitRanOut,
     {Line(texts::kDidMouse), WaitLine(texts::kWaitRanOutPrefix, 400, texts::kWaitRanOutStopSuffix),
      Line(texts::kRunStopped)}},
    {"ran out and stopped a loop", true, false, WaitTimeout::Stop, false, kExitWaitRanOut,
     {Line(texts::kRunStarted), Line(texts::kDidMouse),
      WaitLine(texts::kWaitRanOutPrefix, 400, texts::kWaitRanOutStopSuffix), Line(texts::kRunStopped)}},
    {"refused input before it outweighs the stop", false, false, WaitTimeout::Stop, true, kExitInputRefused,
     {Line(texts::kMouseRefused), WaitLine(texts::kWaitRanOutPrefix, 400, texts::kWaitRanOutStopSuffix),
      Line(texts::kRunStopped)}},
};

TEST_F(PlayerTest, AWaitPlaysWithTheWindowsLinesAndOneThatStopsTheRunEndsWithFour) {
  for (const PlayerWaitCase& c : kPlayerWaitCases) {
    SCOPED_TRACE(c.name);
    FakePlayerSystem player;
    // A single red pixel painted exactly at the point the wait watches.
    if (c.red) player.screen.Paint(30, 40, Image(1, 1, 0xFF0000));
    if (c.refused) player.input.acceptLimit = 0;
    const std::vector<StoredOperation> rows{Click("左键", "按下"), Wait(RedAt(30, 40, 400, c.onTimeout)), Keys(65)};
    macro = c.loop ? Looping(100, rows) : Counted(1, rows);
    CapturedOut console;
    const std::vector<std::string> args{"m.json"};
    const int code = RunPlayer(args, console, player, [this](const std::string&) { return MacroReadResult{macro, {}}; });
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(console.out, c.log);
    // The held left button is let go by the end in every case, including runs stopped by the wait.
    EXPECT_TRUE(player.input.heldButtons.empty());
  }
}

TEST_F(PlayerTest, AWindowWaitLooksAtTheSystemsWindows) {
  // The process has one window, hidden until 1995. The wait reports it met at 2000, and the key
  // row is sent at that same time.
  system.windows.processes = std::vector<ProcessEntry>{{42, "gedit"}};
  system.windows.windows = {FakeWindow{7, 42, false, true, {}}};
  system.loop.At(1995, [this] { system.windows.windows[0].visible = true; });
  WaitSpec wait;
  wait.kind = WaitKind::Window;
  wait.process = "gedit.exe";  // a file made on Windows names the program so
  wait.timeoutMs = 5000;
  macro = Counted(1, {Wait(wait), Keys(65)});
  EXPECT_EQ(Play({"m.json"}), kExitDone);
  EXPECT_EQ(out.out, (Lines{WaitLine(texts::kWaitMetPrefix, 2000, texts::kWaitMetSuffix), Line(texts::kDidKeys),
                            CountLine(1)}));
  EXPECT_EQ(system.input.callTimes, (Times{2000}));
}

TEST_F(PlayerTest, AnImageWaitFindsTheFilesPictureAndMovesTheCursorToItsCentre) {
  Image picture(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) picture.At(x, y) = MakeRgb(10 * x, 20 * y, 99);
  // The picture appears at 295 and is found at 300. The cursor goes to its centre, 600 + 20/2 =
  // 610 and 400 + 10/2 = 405, and the click follows at the same time.
  system.loop.At(295, [this, &picture] { system.screen.Paint(600, 400, picture); });
  WaitSpec wait;
  wait.kind = WaitKind::Image;
  wait.imageWidth = 20;
  wait.imageHeight = 10;
  wait.timeoutMs = 1000;
  StoredOperation row = Wait(wait);
  row.png = EncodePng(picture);
  macro = Counted(1, {row, Click("左键", "单击")});
  EXPECT_EQ(Play({"m.json"}), kExitDone);
  EXPECT_EQ(system.input.calls, (Calls{"move 610,405", "mouse L+ L-"}));
  EXPECT_EQ(system.input.callTimes, (Times{300, 300}));
}

TEST_F(PlayerTest, ATextRowTheSystemCutsShortEndsWithFive) {
  macro = Counted(1, {Row(texts::kKindText, "0", "0", "ab", "", "", "0")});
  // An acceptLimit of 1 against the two characters of "ab" leaves the text cut short.
  system.input.acceptLimit = 1;
  EXPECT_EQ(Play({"m.json"}), kExitInputRefused);
}

// A bad argument is caught before any file is read or any connection is tried. Standard error gets
// the message first, then the usage.
TEST_F(PlayerTest, BadArgumentsSayWhatIsWrongWithTheUsageAndExitOne) {
  EXPECT_EQ(Play({"m.json", "--count", "0"}), kExitBadInput);
  ASSERT_EQ(out.err.size(), 2u);
  EXPECT_NE(out.err[0].find("--count"), std::string::npos);
  EXPECT_EQ(out.err[1], texts::kPlayerUsage);
  EXPECT_TRUE(readPaths.empty());
  EXPECT_EQ(system.connects, 0);
}

// Help goes to standard output with exit 0, and no file is read.
TEST_F(PlayerTest, HelpPrintsTheUsageOnStandardOutput) {
  EXPECT_EQ(Play({"--help"}), kExitDone);
  EXPECT_EQ(out.out, Lines{texts::kPlayerUsage});
  EXPECT_TRUE(readPaths.empty());
}

// The message names the file and appends the reader's own message unchanged.
TEST_F(PlayerTest, ABadFileNamesTheFileAndTheReadersMessageAndExitsOne) {
  readError = "第3行第5列：JSON 语法错误";
  EXPECT_EQ(Play({"坏.json"}), kExitBadInput);
  EXPECT_EQ(out.err, Lines{"宏文件“坏.json”不能播放：第3行第5列：JSON 语法错误"});
  EXPECT_EQ(system.connects, 0) << "nothing is connected for a file that cannot be played";
}

// The system's message is prefixed with the program name, and nothing is sent.
TEST_F(PlayerTest, NoWayToSendInputExitsTwoWithTheSystemsMessage) {
  macro = Counted(1, {Keys(65)});
  system.connectError = texts::kNoDisplay;
  EXPECT_EQ(Play({"m.json"}), kExitNoInput);
  EXPECT_EQ(out.err, Lines{std::string("xingsuo-play: ") + texts::kNoDisplay});
  EXPECT_TRUE(system.input.calls.empty());
}

// Trace: the move is at 0, and its 500 ms pause puts the click at 500. The click's pause puts the
// delay at 1000, and 250 ms later the keys are at 1250. The keys and the last row take no time, so
// a pass is 1250 and three passes are 3750. The failing connectError shows that a dry run never
// connects.
TEST_F(PlayerTest, ADryRunPrintsEachRowWithItsTimeAndNeedsNoSystem) {
  macro = Counted(3, {Move(1, 2), Click("左键", "单击"), Delay(250), Keys(17, 65), Row("鼠标滚轮", "0", "0", "3", "", "", "")});
  system.connectError = "no display";
  EXPECT_EQ(Play({"m.json", "--dry-run"}), kExitDone);
  EXPECT_EQ(system.connects, 0);
  EXPECT_EQ(out.out, (Lines{texts::kDryHeader,
                            "       0.0  第1行  鼠标移动  x=1 y=2",
                            "     500.0  第2行  鼠标点击  button=\"left\" action=\"click\"",
                            "    1000.0  第3行  延迟  ms=250",
                            "    1250.0  第4行  键盘操作  codes=[17,65]",
                            "    1250.0  第5行  鼠标滚轮  notches=3",
                            "一遍用时 1250.0 毫秒；共 3 遍，一遍接一遍，预计 3750.0 毫秒播完"}));
  EXPECT_TRUE(system.input.calls.empty());
}

// --loop overrides a counted file, and the first row is listed at 1000, one interval after the
// start, where a real loop's first tick falls.
TEST_F(PlayerTest, ADryRunOfALoopStartsOneIntervalIn) {
  macro = Counted(3, {Delay(40)});
  EXPECT_EQ(Play({"m.json", "--dry-run", "--loop", "1000"}), kExitDone);
  EXPECT_EQ(out.out, (Lines{texts::kDryHeader, "    1000.0  第1行  延迟  ms=40",
                            "无限循环：每遍结束 1000.0 毫秒后开始下一遍（一遍用时 40.0 毫秒），直到停止"}));
}

// Speed 3 overrides the file's 2, so the 300 ms pause becomes 100 and the 600 ms delay becomes
// 200, putting the key at 300. Jitter of 3 px lets the cursor land anywhere within 3 of (100,100).
// The seed line is printed first.
TEST_F(PlayerTest, TheFilesSpeedAndJitterArePlayedAndTheCommandLinesSpeedOverridesTheFiles) {
  macro = Counted(1, {Move(100, 100), Delay(600), Keys(65)});
  macro.settings.speed = 2;
  macro.settings.pauseAfterMoveClickMs = 300;
  macro.settings.jitterPx = 3;
  macro.settings.seed = 42;
  EXPECT_EQ(Play({"m.json", "--speed", "3"}), kExitDone);
  EXPECT_TRUE(out.err.empty()) << "every setting is played: nothing to note";
  ASSERT_FALSE(out.out.empty());
  EXPECT_EQ(out.out.front(), std::string(texts::kSeedPrefix) + "42....");
  // 300 / 3 after the move, then 600 / 3.
  EXPECT_EQ(system.input.callTimes, (Times{0, 300}));
  const ScreenPoint p = system.input.cursor;
  EXPECT_TRUE(std::abs(p.x - 100) <= 3 && std::abs(p.y - 100) <= 3) << p.x << "," << p.y;
}

TEST_F(PlayerTest, TheMouseMoveOptionStopsTheRunReleasesEverythingAndEndsWithThree) {
  macro = Looping(100, {Click("左键", "按下"), Delay(1000)});
  macro.settings.stopOnMouseMove = true;
  // At 400 the first pass is still in the pause after its press (100 + 500). The move is noticed
  // within one watch slice, and the held button is let go.
  system.loop.At(400, [this] { system.input.cursor = {500, 500}; });  // the user takes the mouse
  EXPECT_EQ(Play({"m.json"}), kExitStopped);
  EXPECT_TRUE(system.input.heldButtons.empty());
  EXPECT_NE(std::find(out.out.begin(), out.out.end(), Line(texts::kStoppedOnMouseMove)), out.out.end());
  EXPECT_LE(system.loop.NowMs(), 400 + kMouseWatchSliceMs) << "seen within a slice of the wait";
}

// The schedule itself, with the settings a later pass honours.
TEST(DryRun, SpeedDividesPausesDelaysAndTheInterval) {
  // Speed 4 divides everything: the 200 pause becomes 50, the 100 delay becomes 25, and the 1000
  // interval becomes 250, where the first row is placed. A pass is 50 + 25 + 50 = 125, the last 50
  // being the pause after the click, which is listed with no fields because its button and action
  // are empty.
  MacroSettings s;
  s.loop = true;
  s.loopIntervalMs = 1000;
  s.speed = 4;
  s.pauseAfterMoveClickMs = 200;
  const std::vector<StoredOperation> rows{Move(0, 0), Delay(100), Keys(65), Click("", "")};
  const Lines lines = DryRunLines(rows, s);
  EXPECT_EQ(lines, (Lines{texts::kDryHeader, "     250.0  第1行  鼠标移动  x=0 y=0", "     300.0  第2行  延迟  ms=100",
                          "     325.0  第3行  键盘操作  codes=[65]", "     325.0  第4行  鼠标点击",
                          "无限循环：每遍结束 250.0 毫秒后开始下一遍（一遍用时 125.0 毫秒），直到停止"}));
}

TEST(DryRun, EveryFieldOfEveryRowIsShownAsTheFileHasIt) {
  MacroSettings s;
  s.loop = false;
  s.count = 1;
  // Six rows give eight lines: the header, one line per row, and the summary. Only the keys row
  // sits at 500, because the click before it carries the default pause.
  const std::vector<StoredOperation> rows{Row(texts::kKindText, "0", "0", "你好\n😀", "", "", "0"),
                                          Row(texts::kKindText, "0", "0", std::string(21, 'x'), "", "", "0"),
                                          Row(texts::kKindWheel, "0", "0", "-3", "", "", "0"),
                                          Row(texts::kKindPlace, "-5", "7", "记事本.exe", "", "", "0"),
                                          Click("右键", "按下"),
                                          Keys(17, 65)};
  const Lines lines = DryRunLines(rows, s);
  ASSERT_EQ(lines.size(), rows.size() + 2);
  // A text whole, on one line: its line breaks written as the file writes them.
  EXPECT_EQ(lines[1], "       0.0  第1行  输入文本  text=\"你好\\n😀\"");
  EXPECT_EQ(lines[2], "       0.0  第2行  输入文本  text=\"" + std::string(21, 'x') + "\"");
  EXPECT_EQ(lines[3], "       0.0  第3行  鼠标滚轮  notches=-3");
  EXPECT_EQ(lines[4], "       0.0  第4行  窗口复位  process=\"记事本.exe\" top=-5 left=7");
  EXPECT_EQ(lines[5], "       0.0  第5行  鼠标点击  button=\"right\" action=\"down\"");
  EXPECT_EQ(lines[6], "     500.0  第6行  键盘操作  codes=[17,65]");
}

// A wait's length is known only when it is played: the rows after it are given at the earliest.
TEST(DryRun, EachWaitSaysWhatItWaitsForAndItsLimit) {
  // A wait counts as taking no time in the schedule, so the key row after two waits is still at 0.
  MacroSettings s;
  s.loop = false;
  s.count = 1;
  WaitSpec window;
  window.kind = WaitKind::Window;
  window.process = "记事本.exe";
  window.title = "无标题";
  window.state = WaitState::Active;
  window.timeoutMs = 10000;
  WaitSpec colour = RedAt(100, 200, 5000, WaitTimeout::Skip);
  colour.tolerance = 10;
  const std::vector<StoredOperation> rows{Wait(window), Wait(colour), Keys(65)};
  const Lines lines = DryRunLines(rows, s);
  ASSERT_EQ(lines.size(), rows.size() + 2);
  EXPECT_EQ(lines[1], "       0.0  第1行  等待窗口  记事本.exe 标题含“无标题” 激活 10000ms 停止");
  EXPECT_EQ(lines[2], "       0.0  第2行  等待颜色  (100,200) #FF0000 ±10 出现 5000ms 跳过");
  EXPECT_EQ(lines[3], "       0.0  第3行  键盘操作  codes=[65]");
}

TEST(DryRun, DelaysThatHoldNoPositiveNumberTakeNoTime) {
  MacroSettings s;
  s.loop = false;
  s.count = 1;
  // A negative delay and one whose field is not a number both count as zero, which leaves the keys
  // row at 0.
  const std::vector<StoredOperation> rows{Delay(-5), Row(texts::kKindDelay, "0", "0", "0", "0", "0", "abc"), Keys(65)};
  const Lines lines = DryRunLines(rows, s);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "       0.0  第3行  键盘操作  codes=[65]");
}

}  // namespace
}  // namespace xs::testing

namespace xs::testing {
namespace {

// Calls are the files NAME.json beside FILE; all of them are checked before anything is sent, and
// a failed check is the window's log line on standard error with exit code 1.
class PlayerFlowTest : public ::testing::Test {
 protected:
  int Play(std::vector<std::string> args) {
    // A path missing from the map fails to read, which is how a call to a missing macro arises.
    return RunPlayer(args, out, system, [this](const std::string& path) {
      readPaths.push_back(path);
      const auto file = files.find(path);
      if (file == files.end()) return MacroReadResult{std::nullopt, "找不到文件"};
      return MacroReadResult{file->second, {}};
    });
  }
  // Rows come from one-line sketches turned into stored rows by SketchRow.
  static MacroDocument Doc(const std::string& name, int count, const std::vector<std::string>& sketch) {
    MacroDocument m;
    m.name = name;
    m.settings.loop = false;
    m.settings.count = count;
    for (const auto& s : sketch) m.rows.push_back(SketchRow(s));
    return m;
  }
  // Takes the first key code of each key call and joins them with spaces, so "keys 17+ 65+ 17-
  // 65-" contributes "17"; mouse and other calls are skipped.
  std::string Keys() const {
    std::string keys;
    for (const std::string& call : system.input.calls) {
      if (call.rfind("keys ", 0) != 0) continue;
      if (!keys.empty()) keys += ' ';
      keys += call.substr(5, call.find('+') - 5);
    }
    return keys;
  }
  FakePlayerSystem system;
  CapturedOut out;
  std::map<std::string, MacroDocument> files;
  Lines readPaths;
};

TEST_F(PlayerFlowTest, ACallPlaysTheFileBesideItAndACountedLoopAndAWaitsJumpFollowTheirLabels) {
  // Trace: key 1 plays, the jump back to A plays it once more, the 50 ms wait runs out and jumps
  // to Skip past key 9, and the call plays the file beside main, whose name has its slash turned
  // into an underscore. That gives "1 1 2".
  files["dir/main.json"] = Doc("main", 1, {"A: key 1", "jump A 1", "wait Skip 50", "key 9", "Skip: call 登录/a"});
  files["dir/登录_a.json"] = Doc("登录/a", 1, {"key 2"});
  EXPECT_EQ(Play({"dir/main.json"}), kExitDone);
  EXPECT_EQ(Keys(), "1 1 2");
  EXPECT_EQ(readPaths, (Lines{"dir/main.json", "dir/登录_a.json"})) << "read once, named as 导出 names it";
  EXPECT_TRUE(out.err.empty());
}

TEST_F(PlayerFlowTest, AFaultInAnyFileEndsWithOneAndTheLogLineBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::vector<std::string> main;
    std::map<std::string, std::vector<std::string>> beside;
    std::string err;
  };
  // In the cycle case, main.json is replaced by the map's "main" entry, which calls b, and b calls
  // main back, so the error names main.
  const std::vector<Case> cases = {
      {"a missing file", {"key 1", "call gone"}, {}, "系统提示：第2行运行的宏“gone”不存在，无法运行...."},
      {"a missing label in a called file", {"call b"}, {{"b", {"key 1", "jump X 0"}}},
       "系统提示：第2行跳转到不存在的标签“X”，无法运行...."},
      {"a cycle through files", {"call b"}, {{"b", {"call main"}}, {"main", {"call b"}}},
       "系统提示：宏“main”调用了自己，无法运行...."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.clear();
    out.err.clear();
    files["main.json"] = Doc("main", 1, c.main);
    for (const auto& [name, rows] : c.beside) files[name + ".json"] = Doc(name, 1, rows);
    // Each case runs twice, normally and with --dry-run placed before the file, and both runs must
    // fail with the same single line.
    for (const char* mode : {"", "--dry-run"}) {
      std::vector<std::string> args = {"main.json"};
      if (*mode) args.insert(args.begin(), mode);
      EXPECT_EQ(Play(args), kExitBadInput) << mode;
      EXPECT_EQ(out.err, (Lines{c.err})) << mode;
      out.err.clear();
    }
    // Neither mode sent any input, which holds because every check runs before the first row
    // plays.
    EXPECT_TRUE(system.input.calls.empty());
  }
}

TEST_F(PlayerFlowTest, ADryRunListsEachRowOnceWithJumpTargetsCountsAndWaitOutcomes) {
  // Six lines: the header, each of the four rows once although the jump asks for A three times,
  // and the total. The called file's row is not listed.
  files["main.json"] = Doc("main", 1, {"A: key 1", "jump A 3", "wait A 500", "call b"});
  files["b.json"] = Doc("b", 1, {"key 2"});
  EXPECT_EQ(Play({"--dry-run", "main.json"}), kExitDone);
  ASSERT_EQ(out.out.size(), 6u) << "a header, the four rows once each, the total";
  EXPECT_NE(out.out[1].find("键盘操作  codes=[1]  标签“A”"), std::string::npos) << out.out[1];
  EXPECT_NE(out.out[2].find("跳转  to=\"A\" times=3"), std::string::npos) << out.out[2];
  EXPECT_NE(out.out[3].find("等待窗口  nowhere.exe 出现 500ms 跳转到标签“A”"), std::string::npos) << out.out[3];
  EXPECT_NE(out.out[4].find("运行宏  macro=\"b\""), std::string::npos) << out.out[4];
  EXPECT_TRUE(system.input.calls.empty());
}

}  // namespace
}  // namespace xs::testing
