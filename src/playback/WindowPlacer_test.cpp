/*
 * Tests WindowPlacer through a PlaybackRig that plays a window-placing row followed by a
 * cursor-move row, on fake windows, a fake process list and a fake clock. Each test reads the
 * moves the fake window system recorded, the log lines, and the times at which the move row
 * reached the input. Together they cover an immediate placement, case-insensitive process names, a
 * missing window, a window that settles late or never, a refused move, a stop during the wait and
 * an empty process name.
 */
#include "playback/WindowPlacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaybackRig.h"
#include "operations/Texts.h"
#include "playback/Texts.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

constexpr WindowHandle kTarget = 100;

// "game.exe" (pid 10) runs with one 400x300 window at left 50, top 40; the macro puts it at top
// 200, left 300 and then moves the cursor.
class PlaceRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.windows.processes = std::vector<ProcessEntry>{{5, "other.exe"}, {10, "game.exe"}};
    rig.windows.windows = {FakeWindow{kTarget, 10, true, true, {50, 40, 450, 340}}};
    rig.Rows().Place("game.exe", "200", "300").Move("10", "20");
  }
  FakeWindow& Target() { return rig.windows.windows[0]; }

  PlaybackRig rig{PlaybackRig::WithStore::No};
};

std::string NotFound(const std::string& name) {
  return std::string(texts::kPlaceNoWindowPrefix) + name + "的窗口，跳过窗口复位....";
}
std::string NotMoved(const std::string& name) {
  return std::string(texts::kPlaceNotMovedPrefix) + name + "的窗口未能移到复位位置，继续执行....";
}
const std::string kPlaced = "系统提示：执行窗口复位操作成功....";
const std::string kCount1 = "系统提示：代码执行次数为：1";

TEST_F(PlaceRowTest, TheWindowGoesToTheRowsEdgesWithItsSizeKept) {
  EXPECT_TRUE(rig.pass.Run());
  // The recorded move is the handle, then left,top, then the kept size: 450-50 by 340-40 gives
  // 400x300.
  EXPECT_EQ(rig.windows.moves, (Calls{"100 300,200 400x300"}));
  EXPECT_EQ(rig.views.LogLines(), (Lines{kPlaced, kCount1}));
  // No wait when the window is there at once; the move row follows.
  EXPECT_EQ(rig.input.calls, (Calls{"move 10,20"}));
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{0}));
}

TEST_F(PlaceRowTest, TheProcessNameMatchesWithoutRegardToCase) {
  rig.windows.processes = std::vector<ProcessEntry>{{10, "GAME.EXE"}};
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(rig.windows.moves.size(), 1u);
}

TEST_F(PlaceRowTest, WithoutTheProgramsWindowTheRowIsSkippedAndThePassGoesOn) {
  struct Case {
    const char* name;
    std::function<void(PlaybackRig&)> setUp;
  };
  const Case cases[] = {
      {"not running", [](PlaybackRig& r) { r.windows.processes = std::vector<ProcessEntry>{{5, "other.exe"}}; }},
      {"no process snapshot", [](PlaybackRig& r) { r.windows.processes = std::nullopt; }},
      {"running without a visible window", [](PlaybackRig& r) { r.windows.windows[0].visible = false; }},
      {"its window is gone", [](PlaybackRig& r) { r.windows.windows[0].exists = false; }},
  };
  // Each case builds its own rig, so one case's changes to processes or windows never reach the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackRig r{PlaybackRig::WithStore::No};
    r.windows.processes = std::vector<ProcessEntry>{{10, "game.exe"}};
    r.windows.windows = {FakeWindow{kTarget, 10, true, true, {50, 40, 450, 340}}};
    r.Rows().Place("game.exe", "200", "300").Move("10", "20");
    c.setUp(r);
    EXPECT_TRUE(r.pass.Run());
    EXPECT_TRUE(r.windows.moves.empty());
    EXPECT_EQ(r.views.LogLines(), (Lines{NotFound("game.exe"), kCount1}));
    EXPECT_EQ(r.input.calls, (Calls{"move 10,20"}));
    // The skipped place row adds no time, so the clock stops at the move row's pause.
    EXPECT_EQ(r.loop.NowMs(), 500) << "no wait beyond the move row's pause";
  }
}

TEST_F(PlaceRowTest, ThePassWaitsUntilTheWindowReportsItsNewPlace) {
  // Reads at 0, 5, 10 and 15 ms; the fourth read matches the target, so Place returns Placed at 15
  // and the move row runs then.
  rig.windows.moveSettlesAfterReads = 4;  // read once at once, then after 5, 10 and 15 ms
  EXPECT_TRUE(rig.pass.Run());
  EXPECT_EQ(Target().rect.top, 200);
  EXPECT_EQ(Target().rect.left, 300);
  EXPECT_EQ(rig.input.callTimes, (std::vector<int64_t>{15})) << "the move row comes once the window is there";
  EXPECT_EQ(rig.views.LogLines(), (Lines{kPlaced, kCount1}));
}

TEST_F(PlaceRowTest, AWindowThatDoesNotGetThereIsSaidAfterHalfASecondAndThePassGoesOn) {
  struct Case {
    const char* name;
    bool refuse;
    int settlesAfter;
    int64_t moveRowAt;
  };
  const Case cases[] = {
      {"the move is refused: said at once", true, 0, 0},
      {"the window never reports the place: said after 500 ms", false, -1, kPlaceSettleMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackRig r{PlaybackRig::WithStore::No};
    r.windows.processes = std::vector<ProcessEntry>{{10, "game.exe"}};
    r.windows.windows = {FakeWindow{kTarget, 10, true, true, {50, 40, 450, 340}}};
    r.windows.refuseMoves = c.refuse;
    r.windows.moveSettlesAfterReads = c.settlesAfter;
    r.Rows().Place("game.exe", "200", "300").Move("10", "20");
    EXPECT_TRUE(r.pass.Run());
    EXPECT_EQ(r.views.LogLines(), (Lines{NotMoved("game.exe"), kCount1}));
    EXPECT_EQ(r.input.callTimes, (std::vector<int64_t>{c.moveRowAt}));
  }
}

TEST_F(PlaceRowTest, AStopDuringTheWaitEndsThePass) {
  rig.windows.moveSettlesAfterReads = -1;
  // The stop arrives at 100 ms while the window never settles, so the wait's stopped check ends
  // Place with Stopped.
  rig.loop.At(100, [this] { rig.runs.Stop(); });
  rig.state.running = 1;  // a run in progress, as Start would leave it
  EXPECT_FALSE(rig.pass.Run());
  EXPECT_EQ(rig.loop.NowMs(), 100) << "the wait ends with the stop";
  EXPECT_TRUE(rig.input.calls.empty()) << "no row after the stop";
  for (const auto& line : rig.views.LogLines()) EXPECT_NE(line, kCount1);
}

TEST_F(PlaceRowTest, ARowWithAnEmptyProcessNameFindsNoWindow) {
  PlaybackRig r{PlaybackRig::WithStore::No};
  // The copied fake windows keep game.exe running, so the lookup fails only because the name is
  // empty.
  r.windows = rig.windows;
  r.Rows().Row(texts::kKindPlace, "1", "2", "", "0", "0", "0");
  EXPECT_TRUE(r.pass.Run());
  EXPECT_EQ(r.views.LogLines(), (Lines{NotFound(""), kCount1}));
}

}  // namespace
}  // namespace xs::testing
