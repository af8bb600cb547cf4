/*
 * Tests InputSynth by driving it through a SynthRig, which pairs a fake event loop with a
 * recording input, and checking which event batches each call sends, which buttons and keys the
 * input side records as held, and how far the virtual clock moves. Table-driven cases cover mouse
 * button and action codes, key chords, batches the system cuts short, pauses and their timeline,
 * and spare-time notices. Each case builds a fresh rig, so held input, the clock and the timeline
 * start from zero every time.
 */
#include "playback/InputSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FakeEventLoop.h"
#include "RecordingInput.h"

namespace xs::testing {
namespace {

using Calls = std::vector<std::string>;

// Members are built in declaration order: the loop first, then the input that takes its address,
// then the synth that refers to both, so reordering them would hand a constructor an unbuilt
// member.
struct SynthRig {
  FakeEventLoop loop;
  RecordingInput input{&loop};
  InputSynth synth{input, loop};
};

// One row per SendMouseButton call; expected holds one string per batch that RecordingInput
// records.
struct MouseCase {
  const char* name;
  int32_t button, action;
  Calls expected;
};

TEST(InputSynthMouse, EachButtonAndActionGivesItsEventsInOneBatch) {
  const MouseCase cases[] = {
      {"codes 0 act as left click", 0, 0, {"mouse L+ L-"}},
      {"left click", 1, 1, {"mouse L+ L-"}},
      {"right click", 2, 1, {"mouse R+ R-"}},
      {"middle click", 3, 0, {"mouse M+ M-"}},
      // Both clicks in one batch: a pause of the double-click time between them would make the
      // system see two single clicks.
      {"right double click", 2, 2, {"mouse R+ R- R+ R-"}},
      {"left down", 0, 3, {"mouse L+"}},
      {"middle up", 3, 4, {"mouse M-"}},
      {"unknown codes act as 0", 7, 9, {"mouse L+ L-"}},
      {"negative codes act as 0", -2, -1, {"mouse L+ L-"}},
  };
  // A new rig per case keeps a button left down by one case (such as "left down") from being held
  // in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SynthRig rig;
    EXPECT_TRUE(rig.synth.SendMouseButton(c.button, c.action));
    EXPECT_EQ(rig.input.calls, c.expected);
    // Counting both waits and pumps shows that a button action neither sleeps nor dispatches
    // messages.
    EXPECT_EQ(rig.loop.waits + rig.loop.pumps, 0) << "no wait inside a button action";
  }
}

// Button 3 goes down with action 3, a click of button 1 passes, and action 4 lifts button 3,
// giving the three batches checked below.
TEST(InputSynthMouse, ADownStaysHeldUntilItsUpAndIsTracked) {
  SynthRig rig;
  EXPECT_TRUE(rig.synth.SendMouseButton(3, 3));
  EXPECT_EQ(rig.input.heldButtons, (std::set<int>{3}));
  EXPECT_TRUE(rig.synth.SendMouseButton(1, 1));  // another button's click leaves it held
  EXPECT_EQ(rig.input.heldButtons, (std::set<int>{3}));
  EXPECT_TRUE(rig.synth.SendMouseButton(3, 4));
  EXPECT_EQ(rig.input.calls, (Calls{"mouse M+", "mouse L+ L-", "mouse M-"}));
  EXPECT_TRUE(rig.input.heldButtons.empty());
  rig.synth.ReleaseHeldInput();
  // Still three calls after the release: the up removed button 3 from what the synth tracks as
  // held.
  EXPECT_EQ(rig.input.calls.size(), 3u) << "the up was tracked: nothing left to release";
}

// Action 1 (click) and action 2 (double click) of a button already held by action 3 both end with
// it released, so the later release adds no batch.
TEST(InputSynthMouse, AClickOrDoubleClickOfAHeldButtonEndsReleased) {
  for (int32_t action : {1, 2}) {
    SCOPED_TRACE(action);
    SynthRig rig;
    rig.synth.SendMouseButton(2, 3);
    rig.synth.SendMouseButton(2, action);
    EXPECT_TRUE(rig.input.heldButtons.empty());
    rig.synth.ReleaseHeldInput();
    EXPECT_EQ(rig.input.calls.size(), 2u) << "nothing left to release";
  }
}

// Buttons 1 and 3 stay down while 2 goes down and up again, so the one release batch names only L
// and M.
TEST(InputSynthMouse, ReleaseHeldInputLetsGoOfEveryHeldButtonInOneBatch) {
  SynthRig rig;
  rig.synth.ReleaseHeldInput();
  EXPECT_TRUE(rig.input.calls.empty()) << "nothing held, nothing sent";
  rig.synth.SendMouseButton(1, 3);
  rig.synth.SendMouseButton(3, 3);
  rig.synth.SendMouseButton(2, 3);
  rig.synth.SendMouseButton(2, 4);
  rig.synth.ReleaseHeldInput();
  EXPECT_EQ(rig.input.calls.back(), "mouse L- M-");
  EXPECT_TRUE(rig.input.heldButtons.empty());
  rig.synth.ReleaseHeldInput();
  // Five calls are four button actions and one release batch; the second release adds none.
  EXPECT_EQ(rig.input.calls.size(), 5u) << "a second release sends nothing";
}

// ---- Input the system refuses ----------------------------------------------------------------
// RecordingInput's acceptLimit cuts every batch after that many events, the releases included.

struct RefusedMouseCase {
  const char* name;
  int32_t button, action;
  size_t taken;
  Calls expected;
};

// Trace with limit 1 on a click: L+ is taken and L- is cut, so the press that went through is let
// go with its own "mouse L-". Limit 2 on a double click takes a whole click and leaves nothing
// down. Limit 3 takes the second R+, so an R- follows.
TEST(InputSynthMouseRefused, ACutBatchSaysSoAndLetsGoOfThePressItTook) {
  const RefusedMouseCase cases[] = {
      {"click, nothing taken", 1, 1, 0, {"mouse L+ L- (took 0)"}},
      {"click, only the press taken", 1, 1, 1, {"mouse L+ L- (took 1)", "mouse L-"}},
      {"double click, the first click taken", 2, 2, 2, {"mouse R+ R- R+ R- (took 2)"}},
      {"double click, cut after the second press", 2, 2, 3, {"mouse R+ R- R+ R- (took 3)", "mouse R-"}},
      {"double click, only the first press taken", 3, 2, 1, {"mouse M+ M- M+ M- (took 1)", "mouse M-"}},
      {"down refused", 3, 3, 0, {"mouse M+ (took 0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SynthRig rig;
    rig.input.acceptLimit = c.taken;
    EXPECT_FALSE(rig.synth.SendMouseButton(c.button, c.action));
    EXPECT_EQ(rig.input.calls, c.expected);
    EXPECT_TRUE(rig.input.heldButtons.empty());
    // The limit is lifted before the release so that anything still held would go out; the
    // unchanged calls show nothing was.
    rig.input.acceptLimit = SIZE_MAX;
    rig.synth.ReleaseHeldInput();
    EXPECT_EQ(rig.input.calls, c.expected) << "nothing is left for a stop to release";
  }
}

// With limit 0 the up of button 1 is refused, so the button stays tracked as held and the later
// release sends "mouse L-".
TEST(InputSynthMouseRefused, ARefusedUpLeavesTheButtonForTheStopToRelease) {
  SynthRig rig;
  EXPECT_TRUE(rig.synth.SendMouseButton(1, 3));
  rig.input.acceptLimit = 0;
  EXPECT_FALSE(rig.synth.SendMouseButton(1, 4));
  EXPECT_EQ(rig.input.heldButtons, (std::set<int>{1}));
  rig.input.acceptLimit = SIZE_MAX;
  rig.synth.ReleaseHeldInput();
  EXPECT_EQ(rig.input.calls.back(), "mouse L-");
  EXPECT_TRUE(rig.input.heldButtons.empty());
}

// Limit 1 cuts the release batch after L-, so only button 3 stays held; the next release sends M-
// alone.
TEST(InputSynthMouseRefused, AReleaseTheSystemRefusesIsTriedAgain) {
  SynthRig rig;
  rig.synth.SendMouseButton(1, 3);
  rig.synth.SendMouseButton(3, 3);
  rig.input.acceptLimit = 1;
  rig.synth.ReleaseHeldInput();
  EXPECT_EQ(rig.input.calls.back(), "mouse L- M- (took 1)");
  EXPECT_EQ(rig.input.heldButtons, (std::set<int>{3}));
  rig.input.acceptLimit = SIZE_MAX;
  rig.synth.ReleaseHeldInput();
  EXPECT_EQ(rig.input.calls.back(), "mouse M-");
  EXPECT_TRUE(rig.input.heldButtons.empty());
}

// k2 and k3 of 0 mean no second or third key, as in the chord table below.
struct RefusedKeysCase {
  const char* name;
  int32_t k1, k2, k3;
  size_t taken;
  Calls expected;
};

// Trace with limit 4 on three keys: 17+, 16+, 65+ and 17- are taken, so 16 and 65 are still down
// and a follow-up "keys 16- 65-" releases them.
TEST(InputSynthKeysRefused, ACutChordReleasesTheKeysThatWentDown) {
  const RefusedKeysCase cases[] = {
      {"nothing taken", 17, 65, 0, 0, {"keys 17+ 65+ 17- 65- (took 0)"}},
      {"one key, its press taken", 65, 0, 0, 1, {"keys 65+ 65- (took 1)", "keys 65-"}},
      {"two of three presses taken", 17, 16, 65, 2, {"keys 17+ 16+ 65+ 17- 16- 65- (took 2)", "keys 17- 16-"}},
      {"all presses and the first release taken", 17, 16, 65, 4,
       {"keys 17+ 16+ 65+ 17- 16- 65- (took 4)", "keys 16- 65-"}},
      {"all but the last release taken", 17, 67, 0, 3, {"keys 17+ 67+ 17- 67- (took 3)", "keys 67-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SynthRig rig;
    rig.input.acceptLimit = c.taken;
    EXPECT_FALSE(rig.synth.PressKeys(c.k1, c.k2, c.k3));
    EXPECT_EQ(rig.input.calls, c.expected);
    EXPECT_TRUE(rig.input.heldKeys.empty());
  }
}

// With refuseMoves set, the move is recorded as refused and MoveCursorTo returns false; once it is
// cleared, the same move succeeds.
TEST(InputSynthMoveRefused, ARefusedMoveIsReported) {
  SynthRig rig;
  rig.input.refuseMoves = true;
  EXPECT_FALSE(rig.synth.MoveCursorTo(3, 4));
  rig.input.refuseMoves = false;
  EXPECT_TRUE(rig.synth.MoveCursorTo(3, 4));
  EXPECT_EQ(rig.input.calls, (Calls{"move 3,4 refused", "move 3,4"}));
}

struct KeyCase {
  const char* name;
  int32_t k1, k2, k3;
  const char* expected;
};

// Codes keep their low 8 bits: 321 = 256 + 65 gives 65, 256 gives 0, which is skipped as a second
// key, and -1 gives 255. A first key of 0 is still sent.
TEST(InputSynthKeys, ChordsPressInOrderAndReleaseInTheSameOrderInOneBatch) {
  const KeyCase cases[] = {
      {"key 0 alone is still sent", 0, 0, 0, "keys 0+ 0-"},
      {"one key", 65, 0, 0, "keys 65+ 65-"},
      {"only the low 8 bits count", 321, 0, 0, "keys 65+ 65-"},
      {"empty second key skipped", 65, 0, 66, "keys 65+ 66+ 65- 66-"},
      {"empty third key skipped", 17, 67, 0, "keys 17+ 67+ 17- 67-"},
      {"three keys, releases k1 first", 17, 16, 65, "keys 17+ 16+ 65+ 17- 16- 65-"},
      {"a second key that cuts to 0 is skipped", 65, 256, 0, "keys 65+ 65-"},
      {"negative codes keep their low bits", -1, 0, 0, "keys 255+ 255-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SynthRig rig;
    EXPECT_TRUE(rig.synth.PressKeys(c.k1, c.k2, c.k3));
    EXPECT_EQ(rig.input.calls, (Calls{c.expected}));
    EXPECT_TRUE(rig.input.heldKeys.empty());
  }
}

// A pause of 0 or less returns true with the posted message still undispatched, the clock at 0 and
// no wait made; a null interruption check is accepted.
TEST(InputSynthPause, ZeroOrNegativeReturnsAtOnceWithoutDispatching) {
  for (int32_t ms : {0, -5}) {
    SCOPED_TRACE(ms);
    SynthRig rig;
    bool dispatched = false;
    rig.loop.Post([&] { dispatched = true; });
    EXPECT_TRUE(rig.synth.Pause(ms, nullptr));
    EXPECT_FALSE(dispatched);
    EXPECT_EQ(rig.loop.NowMs(), 0);
    EXPECT_EQ(rig.loop.waits, 0);
  }
}

// The message posted first and the one due at 120 run inside the pause, the one due at 301 falls
// after its end, and the clock stops at exactly 300.
TEST(InputSynthPause, SleepsItsTimeAndDispatchesWhatComesMeanwhile) {
  SynthRig rig;
  std::vector<int64_t> seen;
  rig.loop.Post([&] { seen.push_back(rig.loop.NowMs()); });  // already waiting at the start
  rig.loop.At(120, [&] { seen.push_back(rig.loop.NowMs()); });
  rig.loop.At(301, [&] { seen.push_back(rig.loop.NowMs()); });
  EXPECT_TRUE(rig.synth.Pause(300, [] { return false; }));
  EXPECT_EQ(rig.loop.NowMs(), 300);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 120}));
}

// Even a 1 ms pause dispatches a message that was already queued when it began.
TEST(InputSynthPause, AMessageWaitingAtTheStartIsDispatchedEvenInOneMillisecond) {
  SynthRig rig;
  bool dispatched = false;
  rig.loop.Post([&] { dispatched = true; });
  rig.synth.Pause(1, nullptr);
  EXPECT_TRUE(dispatched);
}

// The event at 40 does not stop the pause; the one at 70 sets the flag, and the 500 ms pause ends
// there with false.
TEST(InputSynthPause, InterruptionEndsItEarlyAndSaysSo) {
  SynthRig rig;
  bool stop = false;
  rig.loop.At(40, [] {});
  rig.loop.At(70, [&] { stop = true; });
  EXPECT_FALSE(rig.synth.Pause(500, [&] { return stop; }));
  EXPECT_EQ(rig.loop.NowMs(), 70);
}

// An interruption that is already true returns false before the clock moves.
TEST(InputSynthPause, AnInterruptionAlreadyThereCostsNoTime) {
  SynthRig rig;
  EXPECT_FALSE(rig.synth.Pause(500, [] { return true; }));
  EXPECT_EQ(rig.loop.NowMs(), 0);
}

// Steps over the virtual clock: "key" sends a key row, "spend" keeps the thread busy (a slow log
// line, a slow call), "pause" pauses, "restart" restarts the timeline as a pass does.
struct TimelineCase {
  const char* name;
  std::vector<std::pair<std::string, int64_t>> steps;
  std::vector<int64_t> pauseEnds;  // the clock after each pause
};

// Trace "a step longer than the pause": a key at 0, 15 ms spent, then a pause that targets 10 has
// already passed, so it ends at 15 without waiting, and the next counts from 10 to 20. Past the
// bound, the timeline restarts at now, so the first pause ends at kMaxTimelineLagMs + 11.
TEST(InputSynthTimeline, PausesCountFromTheLastInputOrTheLastPauseEnd) {
  const TimelineCase cases[] = {
      {"a pause counts from the input before it, not from a slow step after it",
       {{"key", 0}, {"spend", 7}, {"pause", 10}},
       {10}},
      {"back-to-back pauses chain: slow steps between them do not add up",
       {{"pause", 10}, {"spend", 3}, {"pause", 10}, {"spend", 3}, {"pause", 10}},
       {10, 20, 30}},
      {"a step longer than the pause: no wait, and the next pause catches up",
       {{"key", 0}, {"spend", 15}, {"pause", 10}, {"pause", 10}},
       {15, 20}},
      {"behind by the bound exactly: still caught up",
       {{"key", 0}, {"spend", kMaxTimelineLagMs}, {"pause", 10}, {"pause", kMaxTimelineLagMs}},
       {kMaxTimelineLagMs, kMaxTimelineLagMs + 10}},
      {"held up past the bound: the timeline starts afresh instead of rushing",
       {{"key", 0}, {"spend", kMaxTimelineLagMs + 1}, {"pause", 10}, {"pause", 10}},
       {kMaxTimelineLagMs + 11, kMaxTimelineLagMs + 21}},
      {"input moves the timeline to when it was sent",
       {{"pause", 10}, {"spend", 5}, {"key", 0}, {"pause", 10}},
       {10, 25}},
      {"a restart counts from now", {{"pause", 10}, {"spend", 50}, {"restart", 0}, {"pause", 10}}, {10, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SynthRig rig;
    std::vector<int64_t> ends;
    for (const auto& [step, ms] : c.steps) {
      if (step == "key") rig.synth.PressKeys(65, 0, 0);
      if (step == "spend") rig.loop.Spend(ms);
      if (step == "restart") rig.synth.RestartTimeline();
      if (step == "pause") {
        // No step interrupts these pauses, so each one must return true.
        EXPECT_TRUE(rig.synth.Pause(static_cast<int32_t>(ms), nullptr));
        ends.push_back(rig.loop.NowMs());
      }
    }
    EXPECT_EQ(ends, c.pauseEnds);
  }
}

// A clock that reads to the microsecond, as the real ones do; each wait ends on its deadline.
class MicrosecondLoop : public EventLoop {
 public:
  // NowMs truncates, so 100'999 us reads as 100 ms.
  int64_t nowUs = 0;
  int64_t NowMs() override { return nowUs / 1000; }
  int64_t NowUs() override { return nowUs; }
  void PumpPending() override {}
  void WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) override {
    WaitUntilUs(deadlineMs * 1000, interrupted);
  }
  void WaitUntilUs(int64_t deadlineUs, const std::function<bool()>&) override {
    // A deadline already past leaves the clock where it is: it never runs backward.
    nowUs = std::max(nowUs, deadlineUs);
  }
  void ArmRepeatTimer(int32_t) override {}
};

TEST(InputSynthTimeline, NoPauseEndsBeforeItsTimeWhereverInAMillisecondItStarts) {
  // Starts late in a millisecond, and lengths that are not whole (speed divides them): a timeline
  // in whole milliseconds ended such waits up to a millisecond early.
  for (const int64_t startUs : {100'000, 100'001, 100'499, 100'500, 100'900, 100'999}) {
    for (const double ms : {1.0, 0.4, 33.3333, 50.0, 1000.0 / 7.0}) {
      SCOPED_TRACE(::testing::Message() << "start " << startUs << " us, pause " << ms << " ms");
      MicrosecondLoop loop;
      RecordingInput input;
      InputSynth synth(input, loop);
      loop.nowUs = startUs;
      synth.RestartTimeline();
      ASSERT_TRUE(synth.Pause(ms, nullptr));
      // The expected end is the start plus the length rounded up to a whole microsecond; the 1e-3
      // slack keeps float error from adding one. For 33.3333 ms: 33333.3 us rounds up to 33334 us.
      const int64_t wantUs = startUs + static_cast<int64_t>(std::ceil(ms * 1000.0 - 1e-3));
      EXPECT_EQ(loop.nowUs, wantUs);
      // Chained: the second counts from the first's end on paper, and is not early either.
      ASSERT_TRUE(synth.Pause(ms, nullptr));
      // The second pause counts from where the first ended on paper: at least twice the length
      // after the start, and at most one microsecond over.
      EXPECT_GE(static_cast<double>(loop.nowUs - startUs), 2 * ms * 1000.0 - 1e-3);
      EXPECT_LE(static_cast<double>(loop.nowUs - startUs), 2 * ms * 1000.0 + 1);
    }
  }
}

using Told = std::vector<std::pair<int64_t, bool>>;  // (time, spare)

// Margin 40: the pause to 100 reports spare time at 0 and its end at 60. The pause to 140 has only
// 40 left and reports nothing. After 20 ms spent, the pause to 181 starts at 160 with 21 left, so
// it reports nothing either. The pause from 181 to 226 has 45 left, so it reports spare time at
// 181 and its end at 186.
TEST(InputSynthPause, SpareTimeIsToldOnlyWithMoreThanTheMarginLeftAndEndsTheMarginBeforeTheEnd) {
  SynthRig rig;
  Told told;
  rig.synth.SetSpareTimeHandler(40, [&](bool spare) { told.push_back({rig.loop.NowMs(), spare}); });
  rig.synth.Pause(100, nullptr);  // to 100
  rig.synth.Pause(40, nullptr);   // to 140: no more than the margin
  rig.loop.Spend(20);
  rig.synth.Pause(41, nullptr);   // to 181, from 160: 21 left
  rig.synth.Pause(45, nullptr);   // to 226
  EXPECT_EQ(told, (Told{{0, true}, {60, false}, {181, true}, {186, false}}));
  EXPECT_EQ(rig.loop.NowMs(), 226);
}

// The stop at 30 closes the spare time at 30 and ends the 500 ms pause there with false.
TEST(InputSynthPause, AStopInSpareTimeEndsTheSpareTimeAndThePause) {
  SynthRig rig;
  Told told;
  rig.synth.SetSpareTimeHandler(40, [&](bool spare) { told.push_back({rig.loop.NowMs(), spare}); });
  bool stop = false;
  rig.loop.At(30, [&] { stop = true; });
  EXPECT_FALSE(rig.synth.Pause(500, [&] { return stop; }));
  EXPECT_EQ(told, (Told{{0, true}, {30, false}}));
  EXPECT_EQ(rig.loop.NowMs(), 30);
}

// A negative coordinate reaches the input unchanged, and the move makes no wait.
TEST(InputSynthMove, PutsTheCursorOnThePointWithoutWaiting) {
  SynthRig rig;
  rig.synth.MoveCursorTo(-5, 7);
  EXPECT_EQ(rig.input.calls, (Calls{"move -5,7"}));
  EXPECT_EQ(rig.loop.waits, 0);
}

}  // namespace
}  // namespace xs::testing
