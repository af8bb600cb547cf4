// The options of group "当前宏选项" as a run plays them, over the virtual clock: speed, random
// offsets and their seed, the stop when the user takes the mouse; and every kind of end letting
// go of what the run holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlaybackRig.h"
#include "playback/MouseWatch.h"
#include "playback/RunPace.h"
#include "playback/Texts.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Times = std::vector<int64_t>;

// Drops the last two characters, so every text passed in must end with "\r\n" as the texts
// constants do; the result then compares equal to a LogLines line.
std::string Line(const char* text) {
  std::string s = text;
  return s.substr(0, s.size() - 2);  // without "\r\n", as LogLines gives it
}
// The seed line as LogLines gives it: the prefix, the seed in decimal and "....". For example,
// 4242 gives the prefix followed by "4242....".
std::string SeedLine(uint64_t seed) { return std::string(texts::kSeedPrefix) + std::to_string(seed) + "...."; }
// Compares whole lines, so a log line that only starts with the text does not count.
bool Logged(PlaybackRig& rig, const char* text) {
  const Lines lines = rig.views.LogLines();
  return std::find(lines.begin(), lines.end(), Line(text)) != lines.end();
}

// ---- speed ----

struct SpeedCase {
  const char* name;
  double speed;
  int64_t keysAt;  // the key row after a move (pause 100) and a delay of 300
};

class SpeedTable : public ::testing::TestWithParam<SpeedCase> {};

// The move is sent at 0. The key waits for the pause plus the delay, 400 ms divided by the speed:
// 400 / 2 = 200, 400 / 0.1 = 4000.
TEST_P(SpeedTable, SpeedDividesThePauseAfterAMoveAndTheDelay) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.speed = GetParam().speed;
  rig.state.pauseAfterMoveClickMs = 100;
  rig.Rows().Move("1", "1").Delay("300").Keys("65");
  rig.Counted("1");
  rig.F3();
  EXPECT_EQ(rig.input.callTimes, (Times{0, GetParam().keysAt}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTable,
                         ::testing::Values(SpeedCase{"normal", 1, 400}, SpeedCase{"double", 2, 200},
                                           SpeedCase{"half", 0.5, 800}, SpeedCase{"slowest", 0.1, 4000},
                                           SpeedCase{"fastest", 10, 40},
                                           // 33.3 + 100: the fraction is kept, not dropped per wait;
                                           // 133.33 ms is never cut to 133 (early): on a clock of
                                           // whole milliseconds the key comes at 134
                                           SpeedCase{"third", 3, 134}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the 300 delays is 10 / 3 ms. The key lands at exactly 300 × 10 / 3 = 1000 only if each
// wait's fraction is carried into the next.
TEST(RunSpeed, DividedDelaysChainWithoutDrift) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.speed = 3;
  auto rows = rig.Rows();
  for (int i = 0; i < 300; ++i) rows.Delay("10");
  rows.Keys("65");
  rig.Counted("1");
  rig.F3();
  // 300 waits of 3.33 ms: rounded each, they would end at 900 or 1200.
  EXPECT_EQ(rig.input.callTimes, (Times{1000}));
}

// At speed 4 the interval of 1000 becomes 250. The first pass comes one interval after F3, not at
// once, so 600 ms holds passes at 250 and 500.
TEST(RunSpeed, TheLoopIntervalIsDividedToo) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.speed = 4;
  rig.Rows().Keys("65");
  rig.Infinite(1000);
  rig.F3();
  EXPECT_EQ(rig.loop.TimerPeriod(), 250);
  rig.loop.RunFor(600);
  EXPECT_EQ(rig.input.callTimes, (Times{250, 500})) << "the pass re-arms the divided interval";
}

TEST(RunSpeed, ASpeedOutsideTheRangeIsHeldToItAndNeverDividesByZero) {
  RunState state;
  // The fresh seed is never asked for: Begin is not called, and with jitterMs at 0 WaitMs draws
  // nothing, so only the clamp of the speed shows.
  RunPace pace(state, [] { return uint64_t{1}; });
  const struct {
    double speed;
    double expected;
  } cases[] = {{0, 1000}, {-3, 1000}, {100, 10}, {std::numeric_limits<double>::quiet_NaN(), 100}};
  for (const auto& c : cases) {
    state.options.speed = c.speed;
    EXPECT_DOUBLE_EQ(pace.WaitMs(100), c.expected) << c.speed;
  }
  state.options.speed = 10;
  EXPECT_EQ(pace.LoopIntervalMs(5), 1) << "a loop never ticks at 0";
}

// ---- random offsets ----

TEST(RunJitter, DelaysAndPausesStayWithinTheBoundsAndNeverBelowZero) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  // With an offset in [-50, 50], each delay of 20 waits max(0, 20 + offset). The gaps therefore
  // lie in [0, 70], and any offset of -20 or below gives 0.
  rig.state.options.jitterMs = 50;
  rig.state.options.seed = 12345;
  auto rows = rig.Rows();
  // Key rows take no pause after them, so each gap between two key calls is the one delay row that
  // lies between them.
  for (int i = 0; i < 300; ++i) rows.Keys("65").Delay("20");
  rig.Counted("1");
  rig.F3();
  ASSERT_EQ(rig.input.callTimes.size(), 300u);
  std::set<int64_t> gaps;
  for (size_t i = 1; i < rig.input.callTimes.size(); ++i) gaps.insert(rig.input.callTimes[i] - rig.input.callTimes[i - 1]);
  EXPECT_EQ(*gaps.begin(), 0) << "20 - 50 is held at 0";
  EXPECT_LE(*gaps.rbegin(), 70);
  EXPECT_GE(*gaps.rbegin(), 60) << "offsets reach up to the bound";
  EXPECT_GT(gaps.size(), 40u) << "spread over the range, not a few values";
}

TEST(RunJitter, ThePauseAfterAMoveIsOffsetAndTheMoveStaysWithinTheBoundsOnEachAxis) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  // Each axis gets its own offset in [-3, 3], so a move to (100, -50) lands on one of 7 × 7 = 49
  // points. Each of the 200 pauses of 0 waits max(0, offset), which lies in [0, 10].
  rig.state.options.jitterPx = 3;
  rig.state.options.jitterMs = 10;
  rig.state.options.seed = 99;
  rig.state.pauseAfterMoveClickMs = 0;
  auto rows = rig.Rows();
  for (int i = 0; i < 200; ++i) rows.Move("100", "-50");
  rig.Counted("1");
  rig.F3();
  std::set<std::string> moves(rig.input.calls.begin(), rig.input.calls.end());
  std::set<std::string> allowed;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) allowed.insert("move " + std::to_string(100 + dx) + "," + std::to_string(-50 + dy));
  // std::includes needs both ranges sorted, which sets are. Every call here is a move, so any call
  // outside the square fails the check.
  EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), moves.begin(), moves.end()));
  EXPECT_GT(moves.size(), 30u) << "every point of the 7 x 7 square is likely; most must come";
  EXPECT_GT(rig.loop.NowMs(), 0) << "a pause of 0 gets offsets too";
  EXPECT_LE(rig.loop.NowMs(), 200 * 10);
}

// One run as calls with their times.
std::pair<std::vector<std::string>, Times> PlayWithSeed(std::optional<uint64_t> seed) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.jitterMs = 30;
  rig.state.options.jitterPx = 4;
  rig.state.options.seed = seed;
  rig.Rows().Move("300", "300").Click("左键", "单击").Delay("100").Keys("65");
  rig.Counted("3");
  rig.F3();
  return {rig.input.calls, rig.input.callTimes};
}

TEST(RunJitter, TheSameSeedGivesTheSameRunAndAnotherSeedAnotherRun) {
  const auto first = PlayWithSeed(7);
  EXPECT_EQ(first, PlayWithSeed(7));
  EXPECT_NE(first, PlayWithSeed(8));
}

TEST(RunJitter, TheOffsetsComeFromTheGeneratorsOwnOutputSoASeedReplaysOnEveryLibrary) {
  // mt19937_64's sequence is fixed by the standard and the offsets are taken from it by modulo:
  // the first offset of seed 1 in [-10, 10] is the same on every platform and library.
  RunState state;
  state.options.jitterMs = 10;
  state.options.seed = 1;
  // The fresh seed would be 0, but the fixed seed of 1 wins. Begin returns 1, and the generator
  // starts where reference does.
  RunPace pace(state, [] { return uint64_t{0}; });
  EXPECT_EQ(pace.Begin(), 1u);
  std::mt19937_64 reference(1);
  // Speed 1 leaves 100 as it is, so the wait is 100 plus the offset from the first draw after
  // Begin.
  EXPECT_DOUBLE_EQ(pace.WaitMs(100), 100.0 + static_cast<double>(reference() % 21) - 10);
}

struct SeedLogCase {
  const char* name;
  int32_t jitterMs, jitterPx;
  bool logged;
};

class SeedLogTable : public ::testing::TestWithParam<SeedLogCase> {};

TEST_P(SeedLogTable, TheSeedIsLoggedAtTheStartOfARunOnlyWithRandomOffsets) {
  const SeedLogCase& c = GetParam();
  // Each case plays as a loop with an interval of 100 and as a counted run of 2. Both play two
  // passes within 250 ms, so a seed line logged per pass would appear twice.
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "counted");
    PlaybackRig rig{PlaybackRig::WithStore::No};
    rig.state.options.jitterMs = c.jitterMs;
    rig.state.options.jitterPx = c.jitterPx;
    rig.state.options.seed = 4242;
    rig.Rows().Keys("65");
    if (loop) {
      rig.Infinite(100);
    } else {
      rig.Counted("2");
    }
    rig.F3();
    rig.loop.RunFor(250);
    Lines lines = rig.views.LogLines();
    // A loop's log opens with the run-started line, ahead of its seed line. Removing it makes the
    // seed line the first for both kinds of run.
    if (loop) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), Line(texts::kRunStarted));
      lines.erase(lines.begin());
    }
    const auto seeds = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind(texts::kSeedPrefix, 0) == 0;
    });
    EXPECT_EQ(seeds, c.logged ? 1 : 0) << "once per run, not per pass";
    if (c.logged) {
      EXPECT_EQ(lines.front(), SeedLine(4242));
    }
  }
}

// A seed line comes when either bound is above 0. With both at 0, Jitters is false and nothing is
// logged.
INSTANTIATE_TEST_SUITE_P(Cases, SeedLogTable,
                         ::testing::Values(SeedLogCase{"NoJitter", 0, 0, false}, SeedLogCase{"DelayJitter", 5, 0, true},
                                           SeedLogCase{"MoveJitter", 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunJitter, WithoutAFixedSeedEachRunLogsItsOwnFreshSeed) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.jitterMs = 5;
  rig.Rows().Keys("65");
  rig.Counted("1");
  // With no seed in the options, each F3 asks for a fresh one, so two counted runs log two seed
  // lines.
  rig.F3();
  rig.F3();
  Lines seeds;
  for (const std::string& l : rig.views.LogLines())
    if (l.rfind(texts::kSeedPrefix, 0) == 0) seeds.push_back(l);
  ASSERT_EQ(seeds.size(), 2u);
  EXPECT_NE(seeds[0], seeds[1]);
  const std::string digits = seeds[0].substr(std::string(texts::kSeedPrefix).size());
  // The first non-digit sits four characters from the end, so everything before it is decimal
  // digits.
  EXPECT_EQ(digits.find_first_not_of("0123456789"), digits.size() - 4) << "decimal, then ....";
}

// ---- the stop when the user takes the mouse ----

class MouseMoveStop : public ::testing::Test {
 protected:
  // Every test here starts with the option on and the cursor at the origin.
  MouseMoveStop() {
    rig.state.options.stopOnMouseMove = true;
    rig.input.cursor = {0, 0};
  }
  // Schedules the user's move on the virtual clock: at t, the rig's cursor jumps to p.
  void UserMovesTo(int64_t t, ScreenPoint p) {
    rig.loop.At(t, [this, p] { rig.input.cursor = p; });
  }
  bool Stopped() { return Logged(rig, texts::kStoppedOnMouseMove); }
  PlaybackRig rig{PlaybackRig::WithStore::No};
};

TEST_F(MouseMoveStop, ACursorFarFromWhereTheRunPutItStopsTheRunInItsWaitAsF4Does) {
  rig.input.cursor = {7, 7};
  rig.Rows().Click("左键", "按下").Move("100", "100").Delay("5000").Keys("65");
  rig.Infinite(100);
  rig.F3();
  // At 2000, inside the 5000 ms delay, the cursor lands 30 px from (100, 100), where the run's
  // move left it.
  UserMovesTo(2000, {130, 100});
  rig.loop.RunFor(10000);
  EXPECT_EQ(rig.state.running, 0);
  // The key row after the delay is never sent, and the end lets go of the button the first row
  // pressed.
  EXPECT_EQ(rig.input.calls, (std::vector<std::string>{"mouse L+", "move 100,100", "mouse L-"}));
  EXPECT_LE(rig.input.callTimes.back(), 2000 + kMouseWatchSliceMs) << "seen within a slice of the wait";
  const Lines lines = rig.views.LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], Line(texts::kStoppedOnMouseMove));
  EXPECT_EQ(lines.back(), Line(texts::kRunStopped));
  EXPECT_EQ(rig.views.title, texts::kTitle);
}

struct DistanceCase {
  const char* name;
  ScreenPoint to;  // the user's move, from (100, 100) where the run put the cursor
  bool stops;
};

class MouseMoveDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(MouseMoveDistance, OnlyMoreThanTwentyPixelsAwayStops) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.options.stopOnMouseMove = true;
  rig.Rows().Move("100", "100").Delay("1000");
  rig.Counted("1");
  // The user's move lands at 300, before the delay of 1000 can run out.
  rig.loop.At(300, [&rig] { rig.input.cursor = GetParam().to; });
  rig.F3();
  EXPECT_EQ(Logged(rig, texts::kStoppedOnMouseMove), GetParam().stops);
  // The delay's line is logged only when the delay ran to its end, so it appears exactly when the
  // run was not stopped.
  EXPECT_EQ(Logged(rig, texts::kDidDelay), !GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseMoveDistance,
                         ::testing::Values(DistanceCase{"Still", {100, 100}, false},
                                           DistanceCase{"TwentyAcross", {120, 100}, false},
                                           DistanceCase{"TwentyOnTheDiagonal", {112, 84}, false},
                                           DistanceCase{"TwentyOneAcross", {79, 100}, true},
                                           DistanceCase{"FifteenEachWay", {115, 115}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseMoveStop, BetweenRowsOfAMacroWithoutWaitsTheNextRowIsNotPlayed) {
  auto rows = rig.Rows();
  for (int i = 0; i < 10; ++i) rows.Keys("65");
  rig.Counted("5");
  // After the third key call the cursor jumps 500 px. The rows have no wait, so only a check
  // between rows can keep the fourth call from being sent.
  rig.input.afterCall = [this] {
    if (rig.input.calls.size() == 3) rig.input.cursor = {500, 0};
  };
  rig.F3();
  EXPECT_EQ(rig.input.calls.size(), 3u);
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(rig.state.countedRunActive);
}

TEST_F(MouseMoveStop, AMoveTheSystemEndedElsewhereIsWhereTheRunExpectsTheCursor) {
  // A point beyond the screen: the system puts the cursor at its edge.
  rig.input.afterCall = [this] {
    if (rig.input.calls.back().rfind("move", 0) == 0) rig.input.cursor = {1919, 1079};
  };
  rig.Rows().Move("5000", "5000").Delay("500").Keys("65");
  rig.Counted("2");
  rig.F3();
  EXPECT_FALSE(Stopped());
  // Two passes of a move and a key row make four calls. Neither pass was stopped by the cursor
  // sitting away from (5000, 5000).
  EXPECT_EQ(rig.input.calls.size(), 4u);
}

TEST_F(MouseMoveStop, AMoveWhileTheLoopWaitsForItsNextPassStopsItBeforeThatPassSendsAnything) {
  rig.Rows().Move("10", "10").Keys("65");
  rig.state.pauseAfterMoveClickMs = 0;
  rig.Infinite(1000);
  rig.F3();
  // The first pass plays at 1000, one interval after F3. The user moves at 1500, while the loop
  // waits for the pass due at 2000.
  UserMovesTo(1500, {400, 400});
  rig.loop.RunFor(5000);
  EXPECT_EQ(rig.input.calls.size(), 2u) << "the first pass only";
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(rig.state.running, 0);
}

TEST_F(MouseMoveStop, WithoutTheOptionTheUsersMovesAreLeftAloneAndTheWaitIsNotCut) {
  rig.state.options.stopOnMouseMove = false;
  rig.Rows().Delay("1000").Keys("65");
  rig.Counted("1");
  // The cursor jumps 900 px away mid-delay, yet with the option off the key still comes at 1000.
  UserMovesTo(300, {900, 900});
  rig.F3();
  EXPECT_FALSE(Stopped());
  EXPECT_EQ(rig.input.callTimes, (Times{1000}));
  EXPECT_LE(rig.loop.waits, 2) << "the wait (and its log stretch), not slices";
}

TEST_F(MouseMoveStop, TheWatchEndsWithItsRunAndANewRunWatchesFromWhereTheCursorIsThen) {
  rig.Rows().Keys("65");
  rig.Counted("1");
  rig.F3();
  rig.input.cursor = {800, 800};  // the user uses the mouse between runs
  // The second run's watch starts from (800, 800), so the cursor the user left there does not
  // count as a move, and both runs send their key.
  rig.F3();
  EXPECT_FALSE(Stopped());
  EXPECT_EQ(rig.input.calls.size(), 2u);
  EXPECT_FALSE(rig.playback.watch.Armed()) << "no run, no watch";
}

// ---- every kind of end lets go of what the run holds ----

struct EndCase {
  const char* name;
  std::function<void(PlaybackRig&)> end;  // at 500, in the delay; or set up before the run
  // True when end is applied before F3 rather than at 500.
  bool atStart = false;
};

class EndsOfARun : public ::testing::TestWithParam<EndCase> {
 protected:
  // One counted pass of the rows, ended as the case says: set up before it, or at 500.
  static void RunOnceEndedTheParamsWay(PlaybackRig& rig) {
    if (GetParam().atStart) GetParam().end(rig);
    // Scheduled for every case, but it acts only for a case that is not set up at the start.
    // RunFor(3000) outlasts the rows' 2000 ms of delays, so every end happens inside it.
    rig.loop.At(500, [&rig] {
      if (!GetParam().atStart) GetParam().end(rig);
    });
    rig.Counted("1");
    rig.F3();
    rig.loop.RunFor(3000);
  }
};

TEST_P(EndsOfARun, NothingTheRunPressedStaysHeld) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.pauseAfterMoveClickMs = 0;
  // The left button is pressed on purpose; the chord's batch is cut after Ctrl went down, and the
  // system refuses its release and the failed row's release of everything too, until 200.
  rig.input.afterCall = [&rig] {
    const size_t n = rig.input.calls.size();
    // Counts calls, not inputs: call 1 is the press and call 2 is the chord.
    if (n == 1) rig.input.acceptLimit = 1;
    if (n == 2) rig.input.acceptLimit = 0;
  };
  // From 200 on, inputs go through again, so an end at 500 or later can release what is held.
  rig.loop.At(200, [&rig] { rig.input.acceptLimit = SIZE_MAX; });
  std::set<int> keysHeldMidway, buttonsHeldMidway;
  rig.loop.At(300, [&] {
    keysHeldMidway = rig.input.heldKeys;
    buttonsHeldMidway = rig.input.heldButtons;
  });
  // The rows are a left press, the Ctrl+A chord, a delay of 1000, a move and a delay of 1000.
  // Every end falls in the first delay, or at the move for FailedRow.
  rig.Rows().Click("左键", "按下").Keys("17", "65").Delay("1000").Move("10", "10").Delay("1000");
  RunOnceEndedTheParamsWay(rig);
  EXPECT_EQ(keysHeldMidway, (std::set<int>{17})) << "the rig holds Ctrl as a refused release would";
  EXPECT_EQ(buttonsHeldMidway, (std::set<int>{1}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_TRUE(rig.input.heldButtons.empty());
  EXPECT_FALSE(rig.state.countedRunActive);
}

// A Ctrl held over a click, as a recording makes it: every end lets go of Ctrl too.
TEST_P(EndsOfARun, AKeyAKeyDownRowHoldsIsReleased) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.pauseAfterMoveClickMs = 0;
  std::set<int> keysHeldMidway;
  rig.loop.At(300, [&] { keysHeldMidway = rig.input.heldKeys; });
  // Ctrl goes down before the click and comes up only in the last row, which no end in the table
  // lets play. The final "keys 17-" is therefore the end's own release.
  rig.Rows().KeyHold(true, "17").Click("左键", "单击").Delay("1000").Move("10", "10").Delay("1000").KeyHold(false, "17");
  RunOnceEndedTheParamsWay(rig);
  EXPECT_EQ(keysHeldMidway, (std::set<int>{17}));
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_EQ(rig.input.calls.back(), "keys 17-");
  EXPECT_FALSE(rig.state.countedRunActive);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EndsOfARun,
    ::testing::Values(EndCase{"StopByF4", [](PlaybackRig& r) { r.F4(); }},
                      EndCase{"Closing", [](PlaybackRig& r) { r.runs.OnClosing(); }},
                      EndCase{"MouseMoveStop",
                              [](PlaybackRig& r) {
                                // The option is set before F3, so this case is applied at the
                                // start. The cursor then jumps to (600, 600) at 500, inside the
                                // first delay.
                                r.state.options.stopOnMouseMove = true;
                                r.loop.At(500, [&r] { r.input.cursor = {600, 600}; });
                              },
                              true},
                      // The move row after the delay is refused: the failed row lets go.
                      EndCase{"FailedRow", [](PlaybackRig& r) { r.input.refuseMoves = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndsOfARunByItself, ACountedRunEndingByItselfLetsGoOfAKeyAKeyDownRowLeftDown) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  // Shift goes down and no row lets it up. After the second pass the run ends by itself, and its
  // end sends "keys 16-".
  rig.Rows().KeyHold(true, "16").Click("左键", "单击");
  rig.Counted("2");
  rig.F3();
  EXPECT_FALSE(rig.state.countedRunActive);
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_EQ(rig.input.calls.back(), "keys 16-");
}

TEST(EndsOfARunByItself, ACountedRunEndingByItselfLetsGoOfKeysButKeepsAPressedButton) {
  PlaybackRig rig{PlaybackRig::WithStore::No};
  rig.state.pauseAfterMoveClickMs = 0;
  // The chord's release and the failed row's release of everything are refused.
  rig.input.afterCall = [&rig] {
    if (rig.input.calls.size() == 1) rig.input.acceptLimit = 1;
    if (rig.input.calls.size() == 2) rig.input.acceptLimit = 0;
  };
  rig.loop.At(200, [&rig] { rig.input.acceptLimit = SIZE_MAX; });
  std::set<int> keysHeldMidway;
  rig.loop.At(300, [&] { keysHeldMidway = rig.input.heldKeys; });
  // The same refusals as in NothingTheRunPressedStaysHeld, but here the run ends by itself after
  // its delay of 1000, with Ctrl still held by the rig.
  rig.Rows().Click("左键", "按下").Keys("17", "65").Delay("1000");
  rig.Counted("1");
  rig.F3();
  EXPECT_EQ(keysHeldMidway, (std::set<int>{17}));
  EXPECT_FALSE(rig.state.countedRunActive);
  EXPECT_TRUE(rig.input.heldKeys.empty());
  EXPECT_EQ(rig.input.heldButtons, (std::set<int>{1})) << "what 按下 asked for; F4 releases it";
}

}  // namespace
}  // namespace xs::testing
