/*
 * Drives PlaybackPass through a PlaybackRig: a fake event loop whose clock only moves through
 * pauses, spent time or RunFor; a fake input sink that records each batch as a string with its
 * time; and log views. Each case builds rows with rig.Rows(), calls pass.Run(), then checks the
 * recorded input calls, their times, the clock and the log lines. One fixture has a store, because
 * deleting and clearing rows need their records; the other has none. Edits made while a pass runs
 * are scheduled with loop.At, so they run inside the pass's pauses as a handler would.
 */
#include "playback/PlaybackPass.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "PlaybackRig.h"
#include "operations/Texts.h"
#include "playback/Texts.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

// The text constants end in CR LF and LogLines gives lines without them, so the last two
// characters are cut off: "abc\r\n" becomes "abc".
std::string Line(const char* text) {
  std::string s = text;
  return s.substr(0, s.size() - 2);  // without "\r\n", as LogLines gives it
}
// The log line that ends a pass is the prefix followed by the count in decimal, so
// CountLine(INT32_MIN) ends in "-2147483648".
std::string CountLine(int n) { return std::string(texts::kPassCountPrefix) + std::to_string(n); }

// For edits through "删除" and "清空操作", which need the rows' records.
class PlaybackPassOnStore : public ::testing::Test {
 protected:
  // The store fixture stops here if the rig could not open its store, so no case runs against rows
  // without records.
  void SetUp() override { ASSERT_TRUE(rig.storeReady); }
  PlaybackRig rig;
};

// Everything else needs no store.
class PlaybackPassTest : public ::testing::Test {
 protected:
  // No store is opened, which is enough for cases that never delete or clear rows.
  PlaybackRig rig{PlaybackRig::WithStore::No};
};

// Timing trace: the move is at 0 and pauses 500, so the click is at 500. The click pauses 500 and
// the delay adds 250, so both key rows are at 1250. The middle click is also at 1250, since key
// rows have no pause, and its own 500 pause ends the pass at 1750. The move writes no log line.
TEST_F(PlaybackPassTest, EveryKindGivesItsInputLogAndPause) {
  rig.Rows()
      .Move("10", "20")
      .Click("右键", "双击")
      .Delay("250")
      .Keys("17", "67")
      .Keys("65")
      .Click("中键", "单击");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"move 10,20", "mouse R+ R- R+ R-", "keys 17+ 67+ 17- 67-", "keys 65+ 65-",
                                    "mouse M+ M-"}));
  // 500 after the move, 500 after each click, the delay's own 250; key rows are back to back.
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{0, 500, 1250, 1250, 1250}));
  EXPECT_EQ(rig.loop.NowMs(), 1750);
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kDidMouse), Line(texts::kDidDelay), Line(texts::kDidKeys),
                                         Line(texts::kDidKeys), Line(texts::kDidMouse), CountLine(1)}));
  EXPECT_EQ(rig.state.passCount, 1);
  EXPECT_FALSE(rig.state.passActive);
}

// Trace: the move is refused outright. The click's press goes through and its release is sent on
// its own. The chord's 17 down goes through and is released. The right-button press is held, and
// the last key row's failure releases it ("mouse R-"). Time is 500 + 500 + 100 + 500 = 1600.
TEST_F(PlaybackPassTest, InputTheSystemRefusesIsLoggedAsAFailureAndThePassGoesOn) {
  // Each batch takes one event: a click's press goes through and is let go again, a chord's first
  // key likewise; the cursor does not move.
  rig.input.acceptLimit = 1;
  rig.input.refuseMoves = true;
  rig.Rows().Move("10", "20").Click("左键", "单击").Keys("17", "67").Delay("100").Click("右键", "按下").Keys("65");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"move 10,20 refused", "mouse L+ L- (took 1)", "mouse L-",
                                    "keys 17+ 67+ 17- 67- (took 1)", "keys 17-", "mouse R+", "keys 65+ 65- (took 1)",
                                    "keys 65-", "mouse R-"}));
  EXPECT_EQ(rig.views.LogLines(),
            (Lines{Line(texts::kCursorMoveRefused), Line(texts::kMouseRefused), Line(texts::kKeysRefused),
                   Line(texts::kDidDelay), Line(texts::kDidMouse), Line(texts::kKeysRefused), CountLine(1)}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_TRUE(rig.input.heldButtons.empty()) << "the failed key row lets go of the press a row before it held";
  // The pauses of the rows are kept: 500 after the move and after each click, the delay's 100.
  EXPECT_EQ(rig.loop.NowMs(), 1600);
}

// With the click pause at 0, time plays no part. The chord "67" sends only its own key while 17
// and 16 stay down from the hold rows.
TEST_F(PlaybackPassTest, KeyDownAndUpRowsSendOneKeyEachAndAChordBetweenLeavesTheHeldKeyToIt) {
  rig.state.pauseAfterMoveClickMs = 0;
  rig.Rows().KeyHold(true, "17").Click("左键", "单击").KeyHold(true, "272").Keys("67").KeyHold(false, "17").KeyHold(false, "16");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"keys 17+", "mouse L+ L-", "keys 16+", "keys 67+ 67-", "keys 17-", "keys 16-"}))
      << "a code is cut to its low byte, as in a chord (272 is 16)";
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kDidKeys), Line(texts::kDidMouse), Line(texts::kDidKeys),
                                         Line(texts::kDidKeys), Line(texts::kDidKeys), Line(texts::kDidKeys),
                                         CountLine(1)}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
}

// afterCall refuses every event after the first call and accepts them again after the second. So
// the second key-down is taken 0 times, the run's held 17 is released, and the click then plays
// normally. The pass still returns true.
TEST_F(PlaybackPassTest, ARefusedKeyDownRowIsAFailureAndLetsGoOfWhatTheRunHolds) {
  rig.state.pauseAfterMoveClickMs = 0;
  rig.Rows().KeyHold(true, "17").KeyHold(true, "16").Click("左键", "单击");
  rig.input.afterCall = [this] {
    if (rig.input.calls.size() == 1) rig.input.acceptLimit = 0;
    if (rig.input.calls.size() == 2) rig.input.acceptLimit = SIZE_MAX;
  };
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"keys 17+", "keys 16+ (took 0)", "keys 17-", "mouse L+ L-"}));
  EXPECT_EQ(rig.views.LogLines(),
            (Lines{Line(texts::kDidKeys), Line(texts::kKeysRefused), Line(texts::kDidMouse), CountLine(1)}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
}

// With nothing accepted there is nothing to let go of, so each row makes exactly one call and logs
// one refusal.
TEST_F(PlaybackPassTest, ARowWhoseInputIsRefusedWholeSendsNothingMore) {
  rig.input.acceptLimit = 0;
  rig.Rows().Click("中键", "双击").Keys("17", "16", "65");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"mouse M+ M- M+ M- (took 0)", "keys 17+ 16+ 65+ 17- 16- 65- (took 0)"}));
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kMouseRefused), Line(texts::kKeysRefused), CountLine(1)}));
}

// One notch is 120 units, so 3 gives 360. The count is held to 100 notches, so both 100 and 250
// give 12000. A value that is not a number gives 0. Every wheel call is at 500, after the move's
// pause, so wheel rows add no pause of their own.
TEST_F(PlaybackPassTest, AWheelRowTurnsItsNotchesInOneEventAtTheCursorWithoutAPause) {
  rig.Rows().Move("10", "20").Wheel("3").Wheel("-2").Wheel("100").Wheel("-100").Wheel("250").Wheel("x");
  EXPECT_TRUE(rig.pass.Run());
  // A value no editor writes is held to the most one row turns; a blank turns nothing.
  EXPECT_EQ(rig.input.calls, (Calls{"move 10,20", "wheel 360", "wheel -240", "wheel 12000", "wheel -12000",
                                    "wheel 12000", "wheel 0"}));
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{0, 500, 500, 500, 500, 500, 500}));
  const std::string did = Line(texts::kDidWheel);
  EXPECT_EQ(rig.views.LogLines(), (Lines{did, did, did, did, did, did, CountLine(1)}));
}

// The refused wheel turn is logged as a mouse failure, and the pass goes on to the delay.
TEST_F(PlaybackPassTest, AWheelTurnTheSystemRefusesIsLoggedAsAMouseFailure) {
  rig.input.acceptLimit = 0;
  rig.Rows().Wheel("1").Delay("10");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"wheel 120 (took 0)"}));
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kMouseRefused), Line(texts::kDidDelay), CountLine(1)}));
}

// 1000 copies of one CJK character, which the expected calls record as U+5B57.
std::string Thousand() {
  std::string s;
  for (int i = 0; i < 1000; ++i) s += "字";
  return s;
}
// The expected call string: "text" followed by count copies of each.
std::string TextCall(int count, const char* each) {
  std::string s = "text";
  for (int i = 0; i < count; ++i) s += each;
  return s;
}

// Each case gets a fresh rig. A row writes a single kDidText line however many batches and Enters
// it sends. An invalid byte becomes U+FFFD, and CR LF gives one Enter where a lone CR or LF also
// gives one.
TEST_F(PlaybackPassTest, ATextRowTypesItsCharactersInBatchesSplitAtLineBreaksTypedAsEnter) {
  struct Case {
    const char* name;
    std::string text;
    Calls calls;
  } const cases[] = {
      {"ASCII in one batch", "Hi!", {"text U+0048 U+0069 U+0021"}},
      {"Chinese", "你好", {"text U+4F60 U+597D"}},
      {"an emoji as one code point, the adapter makes the pair", "a😀", {"text U+0061 U+1F600"}},
      {"a line break between two batches", "ab\ncd", {"text U+0061 U+0062", "keys 13+ 13-", "text U+0063 U+0064"}},
      {"CR LF is one Enter, a lone CR another", "a\r\nb\rc", {"text U+0061", "keys 13+ 13-", "text U+0062", "keys 13+ 13-", "text U+0063"}},
      {"line breaks at both ends and twice", "\nx\n\n", {"keys 13+ 13-", "text U+0078", "keys 13+ 13-", "keys 13+ 13-"}},
      {"a byte that is no character", "a\xFF", {"text U+0061 U+FFFD"}},
      {"1000 characters in one batch", Thousand(), {TextCall(1000, " U+5B57")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackRig rig{PlaybackRig::WithStore::No};
    // Row takes the kind and then six cells. The text goes in the third cell, the one where a
    // click row keeps its button.
    rig.Rows().Row(texts::kKindText, "0", "0", c.text, "0", "0", "0");
    EXPECT_TRUE(rig.pass.Run());
    EXPECT_EQ(rig.input.calls, c.calls);
    EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kDidText), CountLine(1)}));
    EXPECT_TRUE(rig.input.heldKeys.empty());
  }
}

// First row: its first batch is taken once, and neither its Enter nor "cd" is sent. Text
// characters need no release call. Second row: its one-character batch goes through, its Enter
// press is taken alone, and "keys 13-" releases it.
TEST_F(PlaybackPassTest, ATextRowCutShortStopsTypingAndLeavesNoKeyDown) {
  // One event per batch: the first batch is cut, nothing more of the row is sent.
  rig.input.acceptLimit = 1;
  rig.Rows().Row(texts::kKindText, "0", "0", "ab\ncd", "0", "0", "0").Row(texts::kKindText, "0", "0", "x\ny", "0", "0", "0");
  EXPECT_TRUE(rig.pass.Run());
  // The second row's one character goes through; its Enter is cut after the press and let go.
  EXPECT_EQ(rig.input.calls, (Calls{"text U+0061 U+0062 (took 1)", "text U+0078", "keys 13+ 13- (took 1)", "keys 13-"}));
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kKeysRefused), Line(texts::kKeysRefused), CountLine(1)}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
}

// The row's Enter release and the two releases the failure triggers are all refused (took 0). Once
// input is accepted again, ReleaseHeldInput empties both held sets. This shows that a refused
// release leaves the key and the button tracked.
TEST_F(PlaybackPassTest, AFailedTextRowLetsGoOfWhatTheRunHoldsAndItsEnterIsTracked) {
  // The button a "按下" row holds is let go when a later text row fails, as after any failed row;
  // an Enter whose release the system refuses stays tracked, so the end of the run releases it.
  rig.input.acceptLimit = 1;
  rig.input.afterCall = [this] {
    if (rig.input.calls.back().starts_with("keys 13+")) rig.input.acceptLimit = 0;
  };
  rig.Rows().Click("左键", "按下").Row(texts::kKindText, "0", "0", "x\ny", "0", "0", "0");
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.input.calls, (Calls{"mouse L+", "text U+0078", "keys 13+ 13- (took 1)", "keys 13- (took 0)",
                                    "mouse L- (took 0)", "keys 13- (took 0)"}));
  rig.input.afterCall = nullptr;
  rig.input.acceptLimit = SIZE_MAX;
  rig.synth.ReleaseHeldInput();
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_TRUE(rig.input.heldButtons.empty());
}

// The cells of each click row (button, action) and the calls one pass of them sends.
struct CodeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> clicks;  // (参数一, 参数二)
  Calls onePass;
};

// Each list runs twice, and the expected calls are onePass repeated. If the carried button and
// action were not reset at each pass's start, the second pass of "the next pass starts from 0
// again" would begin with R instead of L. "左 键", which has a space, is an unknown button.
TEST_F(PlaybackPassTest, ButtonAndActionCodesCarryFromRowToRowAndStartAgainEachPass) {
  const CodeCase cases[] = {
      {"unknown button first in the pass: left", {{"X", "单击"}}, {"mouse L+ L-"}},
      {"unknown button after a right click: right", {{"右键", "单击"}, {"左 键", "单击"}}, {"mouse R+ R-", "mouse R+ R-"}},
      {"the next pass starts from 0 again", {{"", "单击"}, {"右键", "单击"}}, {"mouse L+ L-", "mouse R+ R-"}},
      {"unknown action first in the pass: single click", {{"中键", "click"}}, {"mouse M+ M-"}},
      {"unknown action after a down: down again", {{"左键", "按下"}, {"右键", ""}}, {"mouse L+", "mouse R+"}},
      {"both known on every row", {{"左键", "按下"}, {"左键", "放开"}}, {"mouse L+", "mouse L-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackRig r(PlaybackRig::WithStore::No);
    auto rows = r.Rows();
    for (const auto& [button, action] : c.clicks) rows.Row(texts::kKindClick, "0", "0", button, action, "0", "0");
    r.pass.Run();
    r.pass.Run();
    Calls twice = c.onePass;
    twice.insert(twice.end(), c.onePass.begin(), c.onePass.end());
    EXPECT_EQ(r.input.calls, twice);
  }
}

struct DelayCase {
  const char* cell;
  int64_t pausedMs;
};

// A delay cell is parsed from its leading digits. Leading spaces, a plus sign and full-width
// digits are accepted. A negative number, or text with no leading digits, gives 0. A 0 ms delay
// still writes its log line.
TEST_F(PlaybackPassTest, ADelayCellIsReadLenientlyAndLogsEvenWithoutAPause) {
  const DelayCase cases[] = {{"0", 0},    {"", 0},     {"abc", 0},    {"-5", 0},    {"12ab", 12},
                             {" 7", 7},   {"+30", 30}, {"１２", 12},  {"2000", 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    PlaybackRig r(PlaybackRig::WithStore::No);
    r.Rows().Row(texts::kKindDelay, "0", "0", "0", "0", "0", c.cell);
    r.pass.Run();
    EXPECT_EQ(r.loop.NowMs(), c.pausedMs);
    EXPECT_EQ(r.views.LogLines(), (Lines{Line(texts::kDidDelay), CountLine(1)}));
  }
}

// " 12px" gives 12 and the full-width "-３" gives -3. A blank cell or "x" gives 0. The two moves'
// 500 ms pauses make 1000.
TEST_F(PlaybackPassTest, MoveCellsAreReadLenientlyToo) {
  auto& r = rig;
  r.Rows().Row(texts::kKindMove, " 12px", "-３", "0", "0", "0", "0").Row(texts::kKindMove, "", "x", "0", "0", "0", "0");
  r.pass.Run();
  EXPECT_EQ(r.input.calls, (Calls{"move 12,-3", "move 0,0"}));
  EXPECT_EQ(r.loop.NowMs(), 1000);
  EXPECT_EQ(r.views.LogLines(), (Lines{CountLine(1)})) << "a move logs nothing";
}

// Each kind differs from a known one only by spaces, CR LF, or a near name, and none of them
// matches. The clock is moved to 100 before the pass, the rows take no time, and the next tick is
// therefore at 100 + 700.
TEST_F(PlaybackPassTest, KindsAreComparedWholeAndUnknownRowsDoNothing) {
  auto& r = rig;
  r.state.running = 1;
  r.state.loopInterval = 700;
  r.timer.SetPeriod(700);
  for (const char* kind : {"延迟 ", " 鼠标点击", "键盘", "", "鼠标移动\r\n"})
    r.Rows().Row(kind, "5", "5", "左键", "单击", "0", "100");
  r.loop.RunFor(100);
  r.pass.Run();
  EXPECT_TRUE(r.input.calls.empty());
  EXPECT_EQ(r.loop.NowMs(), 100);
  EXPECT_EQ(r.views.LogLines(), (Lines{CountLine(1)}));
  // Each row still stopped the timer; the end armed it afresh, a full interval from now.
  EXPECT_EQ(r.loop.NextTickAt(), 800);
}

// With no rows, nothing stops the timer. The period set at the end equals the current one, so the
// tick stays at 100 instead of moving to 130.
TEST_F(PlaybackPassTest, AnEmptyListCountsAndLeavesARunningTimerUndisturbed) {
  rig.state.running = 1;
  rig.state.loopInterval = 100;
  rig.timer.SetPeriod(100);
  rig.loop.At(30, [this] { EXPECT_TRUE(rig.pass.Run()); });
  rig.loop.RunFor(50);
  EXPECT_EQ(rig.state.passCount, 1);
  EXPECT_EQ(rig.views.LogLines(), (Lines{CountLine(1)}));
  EXPECT_EQ(rig.loop.NextTickAt(), 100) << "setting the same period keeps the countdown";
  EXPECT_TRUE(rig.input.calls.empty());
}

struct TimerCase {
  const char* name;
  int running;
  int32_t expectedPeriod;
};

// At 150, inside the 300 ms delay, the period reads 0 because the rows stopped the timer. At the
// end the timer gets the loop interval when running is set, and stays stopped when it is not.
TEST_F(PlaybackPassTest, EveryRowStopsTheTimerAndTheEndSetsItFromRunning) {
  const TimerCase cases[] = {{"running: the loop interval", 1, 400}, {"not running: stopped", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackRig r(PlaybackRig::WithStore::No);
    r.state.running = c.running;
    r.state.loopInterval = 400;
    r.timer.SetPeriod(400);
    r.Rows().Delay("300").Keys("65");
    std::vector<int32_t> periods;
    r.loop.At(150, [&] { periods.push_back(r.loop.TimerPeriod()); });
    r.pass.Run();
    EXPECT_EQ(periods, (std::vector<int32_t>{0}));
    EXPECT_EQ(r.loop.TimerPeriod(), c.expectedPeriod);
    if (c.expectedPeriod > 0) {
      EXPECT_EQ(r.loop.NextTickAt(), 300 + 400) << "the gap counts from the pass's end";
    }
  }
}

// Counting past INT32_MAX gives INT32_MIN, as a signed 32-bit counter wraps.
TEST_F(PlaybackPassTest, ThePassCountWrapsLikeA32BitCounter) {
  rig.state.passCount = INT32_MAX;
  rig.pass.Run();
  EXPECT_EQ(rig.views.LogLines(), (Lines{CountLine(INT32_MIN)}));
}

// Edits made by handlers that run inside the pass's pauses.

TEST_F(PlaybackPassOnStore, ARowDeletedDuringItsMovePauseLetsTheNextRowMeetTheRemainingTests) {
  // The handler deletes row 0 at 100, inside the move's 500 ms pause, and its kDeleted line comes
  // first. The later input times show the pause ran its full length.
  rig.Rows().Move("1", "1").Click("左键", "单击").Keys("65");
  rig.loop.At(100, [this] {
    rig.views.listSelection = 0;
    rig.list.DeleteSelected();
  });
  rig.pass.Run();
  // Position 0 now holds the click: the click test of row 0 performs it; then row 1 is the key row,
  // and position 2 reads empty.
  EXPECT_EQ(rig.input.calls, (Calls{"move 1,1", "mouse L+ L-", "keys 65+ 65-"}));
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{0, 500, 1000}));
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kDeleted), Line(texts::kDidMouse), Line(texts::kDidKeys),
                                         CountLine(1)}));
}

// Deleting row 1 during the delay shifts 66 and 67 up to positions 1 and 2. Position 3, which is
// past the new end, plays nothing, so 65 is never sent.
TEST_F(PlaybackPassOnStore, RowsDeletedBelowShiftUpAndPositionsPastTheEndDoNothing) {
  rig.Rows().Delay("100").Keys("65").Keys("66").Keys("67");
  rig.loop.At(50, [this] {
    rig.views.listSelection = 1;
    rig.list.DeleteSelected();
  });
  rig.pass.Run();
  EXPECT_EQ(rig.input.calls, (Calls{"keys 66+ 66-", "keys 67+ 67-"}));
}

// After the clear, the delay still writes its line once its wait ends, and every later position
// reads empty.
TEST_F(PlaybackPassOnStore, AListClearedDuringADelayPerformsNothingMoreButStillCounts) {
  rig.Rows().Delay("100").Keys("65").Click("左键", "单击");
  rig.loop.At(50, [this] { rig.list.ClearAll(); });
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_TRUE(rig.input.calls.empty());
  EXPECT_EQ(rig.views.LogLines(), (Lines{Line(texts::kCleared), Line(texts::kDidDelay), CountLine(1)}));
}

// The pass plays only the positions the list had when it began, so the appended row waits. The
// second pass plays all three rows.
TEST_F(PlaybackPassOnStore, RowsAddedDuringAPassWaitForTheNextPass) {
  rig.Rows().Delay("100").Keys("65");
  rig.loop.At(50, [this] { rig.Rows().Keys("66"); });
  rig.pass.Run();
  EXPECT_EQ(rig.input.calls, (Calls{"keys 65+ 65-"}));
  rig.pass.Run();
  EXPECT_EQ(rig.input.calls, (Calls{"keys 65+ 65-", "keys 65+ 65-", "keys 66+ 66-"}));
}

// Position 1 now holds the key row, and the pass reads its cells only when it reaches the row. So
// 70 is sent and the click is not.
TEST_F(PlaybackPassOnStore, ARowReplacedDuringAPauseIsReadAfresh) {
  // The click row is deleted and a key row appended in its place while the delay row waits.
  rig.Rows().Delay("100").Click("左键", "单击");
  rig.loop.At(50, [this] {
    rig.views.listSelection = 1;
    rig.list.DeleteSelected();
    rig.Rows().Keys("70");
  });
  rig.pass.Run();
  EXPECT_EQ(rig.input.calls, (Calls{"keys 70+ 70-"}));
}

// Each afterCall posts a message that records how many calls exist. Seeing 1, 2, 3 means the
// message from each row ran before the next row's input.
TEST_F(PlaybackPassTest, MessagesAreDispatchedAfterEveryRowEvenWithoutWaits) {
  rig.Rows().Keys("65").Keys("66").Keys("67");
  std::vector<size_t> seenAfter;
  rig.input.afterCall = [this, &seenAfter] {
    rig.loop.Post([this, &seenAfter] { seenAfter.push_back(rig.input.calls.size()); });
  };
  rig.pass.Run();
  EXPECT_EQ(seenAfter, (std::vector<size_t>{1, 2, 3})) << "each row's posted message ran before the next row";
}

// Trace: 66 at 0; the first delay ends at 10 and its log line ends at 13. 65 at 13; the second
// delay ends at 23 and its line ends at 26. 65 at 26. The 1000 delays chain from 26 to 10026, so
// their 3 ms lines add nothing until the last one, and 67 is at 10029.
TEST_F(PlaybackPassTest, SlowLogLinesStretchNoDelayAndAThousandDelaysEndOnTime) {
  // Each log line keeps the thread busy 3 ms, as painting the log box could.
  rig.views.afterLog = [this](std::string_view) { rig.loop.Spend(3); };
  ListBuilder rows = rig.Rows();
  rows.Keys("66").Delay("10").Keys("65").Delay("10").Keys("65");
  for (int i = 0; i < 1000; ++i) rows.Delay("10");
  rows.Keys("67");
  EXPECT_TRUE(rig.pass.Run());
  // A delay counts from the input before it (the key's own log line is inside it), and delays
  // chain; only the line a delay row writes after its wait comes before the next input.
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{0, 13, 26, 26 + 10000 + 3}));
}

// 65 at 0; the 30 ms delay runs from 0 to 30 and never has 40 ms to spare, so the log stays held.
// 66 at 30; the 100 ms delay releases the hold until 130 - 40 = 90. The six lines are three keys,
// two delays and the count.
TEST_F(PlaybackPassTest, TheLogIsPaintedOnlyInPausesWithTimeToSpareAndAfterThePass) {
  static_assert(kLogPaintMarginMs == 40, "the times below are for a margin of 40 ms");
  rig.Rows().Keys("65").Delay("30").Keys("66").Delay("100").Keys("67");
  std::vector<bool> heldAtInput;
  rig.input.afterCall = [this, &heldAtInput] { heldAtInput.push_back(rig.views.logPaintHeld); };
  std::vector<std::pair<int64_t, bool>> seen;
  for (const int64_t t : {1, 29, 31, 89, 91, 129})
    rig.loop.At(t, [this, &seen, t] { seen.push_back({t, rig.views.logPaintHeld}); });
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(heldAtInput, (std::vector<bool>{true, true, true}));
  // The 30 ms delay has no 40 ms to spare; the 100 ms one (30 to 130) has until 90.
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, bool>>{
                      {1, true}, {29, true}, {31, false}, {89, false}, {91, true}, {129, true}}));
  EXPECT_FALSE(rig.views.logPaintHeld) << "painted after the pass";
  EXPECT_EQ(rig.views.LogLines().size(), 6u) << "every line is in the log";
}

}  // namespace
}  // namespace xs::testing
