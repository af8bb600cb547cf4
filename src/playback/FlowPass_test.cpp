// The pass's path through labels, jumps, a wait's jump and calls, on the virtual clock; the checks
// that refuse a run before anything is sent; and a tight loop that a stop still reaches.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FlowSketch.h"
#include "PlaybackRig.h"
#include "playback/PlaybackPass.h"
#include "playback/Texts.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Macros = std::map<std::string, std::vector<std::string>>;

// A rig whose list shows the sketch of the macro "top" and whose book holds `macros`.
struct FlowRig {
  explicit FlowRig(const std::vector<std::string>& top, const Macros& macros = {}) {
    calls.macros = macros;
    rig.pass.SetMacroCalls(&calls, [] { return std::string("top"); });
    for (const auto& s : top) {
      const StoredOperation r = SketchRow(s);
      rig.list.AppendOperation(r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay, 0, r.label);
    }
  }
  // The key codes the run pressed, in order: "1 1 2".
  std::string Keys() const {
    std::string keys;
    for (const std::string& call : rig.input.calls) {
      if (call.rfind("keys ", 0) != 0) continue;
      if (!keys.empty()) keys += ' ';
      keys += call.substr(5, call.find('+') - 5);
    }
    return keys;
  }
  SketchCalls calls;
  PlaybackRig rig{PlaybackRig::WithStore::No};
};

TEST(FlowPass, ThePathThroughLabelsJumpsWaitsAndCalls) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Macros macros;
    std::string keys;
    int64_t endsAtMs = 0;  // on the virtual clock
  };
  const std::vector<Case> cases = {
      {"forward", {"key 1", "jump B 0", "key 2", "B: key 3"}, {}, "1 3"},
      {"backward, counted: N = 2 plays the rows 3 times", {"A: key 1", "jump A 2", "key 3"}, {}, "1 1 1 3"},
      {"nested counted loops: the inner one repeats fully each time round",
       {"O: key 1", "I: key 2", "jump I 1", "jump O 1", "key 9"}, {}, "1 2 2 1 2 2 9"},
      // Round a loop that sends nothing the clock is given a millisecond (the first time excepted).
      {"a jump to its own row goes on after its count", {"key 1", "A: jump A 3", "key 2"}, {}, "1 2", 2},
      {"labels ignore case", {"Top: key 1", "jump tOP 1"}, {}, "1 1"},
      {"a wait's jump when it runs out", {"key 1", "wait Miss 500", "key 2", "Miss: key 3"}, {}, "1 3", 500},
      {"a wait's jump backward, then a count ends the loop", {"A: key 1", "wait B 100", "key 5", "B: jump A 1", "key 4"},
       {}, "1 1 4", 200},
      {"a call plays the macro's rows, then the next row", {"key 1", "call m", "key 3"}, {{"m", {"key 2"}}}, "1 2 3"},
      {"a called macro's counts start from 0 at each call", {"call m", "call M"}, {{"m", {"A: key 2", "jump A 1"}}},
       "2 2 2 2"},
      {"each macro's labels are its own", {"A: key 1", "call m", "jump A 1"}, {{"m", {"A: key 2", "jump A 1"}}},
       "1 2 2 1 2 2"},
      {"calls nested 8 deep", {"call m1"}, SketchChain(8), "1 2 3 4 5 6 7 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig f(c.rows, c.macros);
    EXPECT_TRUE(f.rig.pass.Run());
    EXPECT_EQ(f.Keys(), c.keys);
    EXPECT_EQ(f.rig.loop.NowMs(), c.endsAtMs);
  }
}

TEST(FlowPass, JumpsCallsAndAWaitsJumpAreLogged) {
  FlowRig f({"A: key 1", "jump A 1", "call Login", "wait 再来 100", "再来: key 2"}, {{"Login", {"key 3"}}});
  const std::string kKeys = "系统提示：执行键盘类操作成功....";
  EXPECT_TRUE(f.rig.pass.Run());
  EXPECT_EQ(f.rig.views.LogLines(),
            (Lines{kKeys, "系统提示：跳转到标签“A”....", kKeys, "系统提示：运行宏“Login”....", kKeys,
                   "系统提示：等待超时（100毫秒），跳转到标签“再来”....", kKeys, "系统提示：代码执行次数为：1"}));
}

// A called macro plays with its own pause after moves and clicks, speed and random offsets; the
// caller's come back after it.
TEST(FlowPass, ACalledMacroPlaysAtItsOwnPaceAndTheCallersComesBack) {
  FlowRig f({"move 1 1", "call slow", "move 3 3", "delay 100"}, {{"slow", {"move 2 2", "delay 100"}}});
  MacroSettings slow;
  slow.pauseAfterMoveClickMs = 400;
  slow.speed = 2.0;
  f.calls.settings["slow"] = slow;
  f.rig.state.pauseAfterMoveClickMs = 500;
  EXPECT_TRUE(f.rig.pass.Run());
  // 500 after the first move; the call's move waits 400 / 2 and its delay 100 / 2; then 500 again.
  EXPECT_EQ(f.rig.input.callTimes, (std::vector<int64_t>{0, 500, 750}));
  EXPECT_EQ(f.rig.loop.NowMs(), 750 + 500 + 100);
  EXPECT_EQ(f.rig.state.pauseAfterMoveClickMs, 500);
  EXPECT_EQ(f.rig.state.options.speed, 1.0);
}

// Everything a run could trip over is found before it sends anything, through the calls: the
// log says which row and why, and no run begins.
TEST(FlowPass, ARunThatFailsACheckSendsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Macros macros;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a missing label", {"key 1", "jump Nope 1"}, {}, "系统提示：第2行跳转到不存在的标签“Nope”，无法运行...."},
      {"a missing macro", {"key 1", "key 2", "call Login"}, {}, "系统提示：第3行运行的宏“Login”不存在，无法运行...."},
      {"a missing label in a called macro", {"key 1", "call m"}, {{"m", {"wait X"}}},
       "系统提示：第1行跳转到不存在的标签“X”，无法运行...."},
      {"calls nested 9 deep", {"call m1"}, SketchChain(9), "系统提示：宏调用超过8层，无法运行...."},
      {"a call cycle", {"key 1", "call a"}, {{"a", {"call b"}}, {"b", {"call top"}}, {"top", {"key 1", "call a"}}},
       "系统提示：宏“top”调用了自己，无法运行...."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool counted : {false, true}) {
      SCOPED_TRACE(counted ? "自定义" : "无限循环");
      FlowRig f(c.rows, c.macros);
      if (counted) {
        f.rig.Counted("3");
      } else {
        f.rig.Infinite(1000);
      }
      f.rig.F3();
      f.rig.loop.RunFor(5000);
      EXPECT_TRUE(f.rig.input.calls.empty());
      EXPECT_EQ(f.rig.views.LogLines(), (Lines{c.line}));
      EXPECT_EQ(f.rig.state.running, 0);
      EXPECT_FALSE(f.rig.state.countedRunActive);
      EXPECT_TRUE(f.rig.views.messages.empty()) << "the log only";
    }
  }
}

// A label removed while a loop runs: the next pass checks again and ends the run before sending.
TEST(FlowPass, ALabelGoneBetweenTwoPassesEndsTheRunBeforeTheNextSendsAnything) {
  FlowRig f({"A: key 1", "jump A 1"});
  f.rig.Infinite(1000);
  f.rig.F3();
  f.rig.loop.RunFor(1500);
  ASSERT_EQ(f.Keys(), "1 1");
  f.rig.list.ReplaceRow(1, "跳转", "", "", "B", "1", "", "");
  f.rig.loop.RunFor(1000);
  EXPECT_EQ(f.Keys(), "1 1");
  EXPECT_EQ(f.rig.state.running, 0);
  EXPECT_EQ(f.rig.views.LogLines().back(), "系统提示：取消运行成功....");
  const Lines lines = f.rig.views.LogLines();
  EXPECT_EQ(lines[lines.size() - 2], "系统提示：第2行跳转到不存在的标签“B”，无法运行....");
}

// "A: key; jump A 0" sends keys for ever: F4, closing and the mouse-move stop still end it, each
// seen at the pass's turn of the event loop after a row.
TEST(FlowPass, ATightLoopWithoutADelayEndsAtAStop) {
  enum class Stop { F4, Closing, MouseMove };
  for (const Stop stop : {Stop::F4, Stop::Closing, Stop::MouseMove}) {
    SCOPED_TRACE(static_cast<int>(stop));
    FlowRig f({"A: key 65", "jump A 0"});
    f.rig.Counted("1");
    f.rig.state.options.stopOnMouseMove = stop == Stop::MouseMove;
    int keys = 0;
    f.rig.input.afterCall = [&] {
      if (++keys != 1000) return;
      // Comes in as the user's event would: queued, seen at the pass's next turn.
      f.rig.loop.Post([&] {
        switch (stop) {
          case Stop::F4: f.rig.F4(); break;
          case Stop::Closing: f.rig.runs.OnClosing(); break;
          case Stop::MouseMove: f.rig.input.cursor = {400, 300}; break;
        }
      });
    };
    f.rig.F3();
    EXPECT_EQ(keys, 1000) << "the stop came at the next turn";
    EXPECT_FALSE(f.rig.state.countedRunActive);
    EXPECT_EQ(f.rig.views.LogLines().back(), "系统提示：取消运行成功....");
  }
}

// A loop of jumps alone sends nothing: it gives the clock a millisecond each time round instead
// of taking a whole core, and a stop ends it.
TEST(FlowPass, ALoopThatSendsNothingSleepsEachTimeRoundAndEndsAtAStop) {
  FlowRig f({"A: jump B 0", "B: jump A 0"});
  f.rig.Counted("1");
  f.rig.loop.At(50, [&] { f.rig.F4(); });
  f.rig.F3();
  EXPECT_FALSE(f.rig.state.countedRunActive);
  EXPECT_GE(f.rig.loop.NowMs(), 50);
  EXPECT_LE(f.rig.loop.NowMs(), 51);
  EXPECT_TRUE(f.rig.input.calls.empty());
}

}  // namespace
}  // namespace xs::testing
