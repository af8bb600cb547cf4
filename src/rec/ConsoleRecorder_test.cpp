// xingsuo-rec's core on fakes of every port: hook events and stops scripted on the virtual clock,
// the file written through the real writer into a temporary folder and read back as "导入" reads.
#include "rec/ConsoleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeEventLoop.h"
#include "FakeInputHooks.h"
#include "FakeSystem.h"
#include "HookEvents.h"
#include "operations/Texts.h"
#include "player/Texts.h"
#include "playback/RunController.h"
#include "rec/Texts.h"

namespace xs {
namespace {

using Lines = std::vector<std::string>;
using namespace testing::hook;

class CapturedOut : public ConsoleOut {
 public:
  void Line(std::string_view s) override { out.emplace_back(s); }
  void ErrorLine(std::string_view s) override { err.emplace_back(s); }
  Lines out, err;
};

class FakeRecorderSystem : public RecorderSystem {
 public:
  bool Connect(bool tellSynthetic, std::string& error) override {
    toldSynthetic = tellSynthetic;
    error = connectError;
    return connectError.empty();
  }
  RecorderPorts Ports() override { return {hooks, loop, hotKeys, windows}; }
  void Route(PlayerEvents* e) override { events = e; }

  // A hook event at its own virtual time, stamped with it.
  void At(int64_t t, HookEvent e) {
    loop.At(t, [this, t, e]() mutable {
      e.timeMs = static_cast<uint32_t>(t);
      hooks.now = e.timeMs;
      hooks.Fire(e);
    });
  }
  void F2At(int64_t t) {
    loop.At(t, [this] {
      hooks.now = static_cast<uint32_t>(loop.NowMs());
      if (events) events->OnHotKey(F2Id());
    });
  }
  void SignalAt(int64_t t, StopSignal s) {
    loop.At(t, [this, s] {
      if (events) events->OnStopSignal(s);
    });
  }
  int F2Id() const {
    for (const auto& [id, key] : hotKeys.live)
      if (key.key == kVkF2) return id;
    return 0;
  }

  testing::FakeInputHooks hooks;
  testing::FakeEventLoop loop;
  testing::FakeHotKeys hotKeys;
  testing::FakeWindowSystem windows;
  PlayerEvents* events = nullptr;
  std::string connectError;
  bool toldSynthetic = false;
};

StoredOperation Row(const char* kind, std::string x = "0", std::string y = "0", std::string p1 = "",
                    std::string p2 = "", std::string p3 = "", std::string delay = "0") {
  return StoredOperation{0, kind, std::move(x), std::move(y), std::move(p1), std::move(p2), std::move(p3),
                         std::move(delay)};
}

class RecTest : public ::testing::Test {
 protected:
  int Run(Lines args) {
    return RunRecorder(args, out, system, [] { return std::string("录制 2017-02-28 09:05:07"); });
  }
  // The file as an import reads it; its rows as kind and fields.
  MacroDocument Read() {
    const MacroReadResult r = ReadMacroFile(file);
    EXPECT_TRUE(r.macro.has_value()) << r.error;
    return r.macro.value_or(MacroDocument{});
  }
  static std::string Show(const std::vector<StoredOperation>& rows) {
    std::string s;
    for (const auto& r : rows)
      s += r.kind + " " + r.x + "," + r.y + " " + r.param1 + "," + r.param2 + "," + r.param3 + " " + r.delay + "\n";
    return s;
  }

  testing::TempDir dir;
  std::string file = dir.Path("rec.json");
  CapturedOut out;
  FakeRecorderSystem system;
};

TEST_F(RecTest, AClickAndAKeyEndedByF2BecomeRowsListedAsTheyComeAndAFileAsExportWritesIt) {
  system.At(100, Down(MouseButtonCode::Left, 10, 20, 0));
  system.At(150, Up(MouseButtonCode::Left, 10, 20, 0));
  system.At(700, KeyDown(65, 0));
  system.At(760, KeyUp(65, 0));
  system.At(900, KeyDown(kVkF2, 0));  // the grab's key is seen by the hooks too
  system.F2At(900);
  EXPECT_EQ(Run({file}), kExitDone);

  const MacroDocument doc = Read();
  EXPECT_EQ(doc.name, "录制 2017-02-28 09:05:07");
  EXPECT_FALSE(doc.settings.loop);
  EXPECT_EQ(doc.settings.count, 1);
  EXPECT_EQ(doc.settings.pauseAfterMoveClickMs, 0);
  EXPECT_EQ(Show(doc.rows), Show({Row(texts::kKindMove, "10", "20"), Row(texts::kKindClick, "0", "0", texts::kButtonLeft, texts::kActionClick),
                                  Row(texts::kKindDelay, "0", "0", "", "", "", "600"), Row(texts::kKindKeys, "0", "0", "65")}));
  EXPECT_EQ(out.out, (Lines{"第1行  鼠标移动  x=10 y=20", R"(第2行  鼠标点击  button="left" action="click")",
                            "第3行  延迟  ms=600", "第4行  键盘操作  codes=[65]", file}));
  EXPECT_EQ(out.err, (Lines{texts::kRecStarted, "系统提示：录制结束，共录制4个操作...."}));
  EXPECT_FALSE(system.hooks.Installed());
  EXPECT_TRUE(system.hotKeys.live.empty()) << "F2 is let go";
  EXPECT_TRUE(system.toldSynthetic);
}

struct SyntheticCase {
  const char* name;
  bool include;
  size_t rows;
};

class RecSyntheticTest : public RecTest, public ::testing::WithParamInterface<SyntheticCase> {};

TEST_P(RecSyntheticTest, ProgramsInputIsLeftOutUnlessAskedFor) {
  system.At(100, Injected(KeyDown(65, 0)));
  system.At(120, Injected(KeyUp(65, 0)));
  system.F2At(300);
  Lines args{file};
  if (GetParam().include) args.push_back("--include-synthetic");
  EXPECT_EQ(Run(args), kExitDone);
  EXPECT_EQ(Read().rows.size(), GetParam().rows);
  EXPECT_EQ(system.toldSynthetic, !GetParam().include) << "the system needs to tell them apart only to leave them out";
}

INSTANTIATE_TEST_SUITE_P(Cases, RecSyntheticTest,
                         ::testing::Values(SyntheticCase{"LeftOut", false, 0}, SyntheticCase{"Included", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CtrlCCase {
  const char* name;
  bool moreAfter;  // another key after the Ctrl+C
  bool bySignal;   // ended by SIGINT, else by F2
  Lines keyRows;   // the key rows' first two codes in the file
};

class RecCtrlCTest : public RecTest, public ::testing::WithParamInterface<CtrlCCase> {};

TEST_P(RecCtrlCTest, TheCtrlCThatEndsARecordingInATerminalIsNotPartOfIt) {
  system.At(100, KeyDown(65, 0));
  system.At(110, KeyUp(65, 0));
  system.At(500, KeyDown(162, 0));
  system.At(550, KeyDown(67, 0));
  if (GetParam().moreAfter) {
    system.At(600, KeyUp(67, 0));
    system.At(610, KeyUp(162, 0));
    system.At(800, KeyDown(66, 0));
  }
  if (GetParam().bySignal) {
    system.SignalAt(900, StopSignal::Interrupt);
  } else {
    system.F2At(900);
  }
  EXPECT_EQ(Run({file}), kExitDone);
  Lines keys;
  for (const auto& r : Read().rows) {
    if (r.kind == texts::kKindKeys) keys.push_back(r.param1 + "+" + r.param2);
  }
  EXPECT_EQ(keys, GetParam().keyRows);
  EXPECT_EQ(out.out.back(), file);
  EXPECT_EQ(out.out.size(), Read().rows.size() + 1) << "every row kept was listed, and only those";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecCtrlCTest,
    ::testing::Values(CtrlCCase{"LastAndEndedBySigint", false, true, {"65+"}},
                      CtrlCCase{"LastAndEndedByF2", false, false, {"65+", "17+67"}},
                      CtrlCCase{"FollowedByAnotherKey", true, true, {"65+", "17+67", "66+"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecTest, TheFileIsWrittenAtOnceAndAgainEverySecondOnlyWhileRowsCome) {
  std::vector<std::pair<int64_t, size_t>> writes;  // (time, rows)
  const MacroWriter write = [&](const std::string& path, const MacroDocument& m, std::string* error) {
    writes.emplace_back(system.loop.NowMs(), m.rows.size());
    return WriteMacroFile(path, m, error);
  };
  system.At(100, KeyDown(65, 0));
  system.At(1500, KeyDown(66, 0));
  system.At(1600, KeyDown(67, 0));
  system.F2At(5200);
  EXPECT_EQ(RunRecorder(Lines{file}, out, system, [] { return std::string("n"); }, write), kExitDone);
  EXPECT_EQ(writes, (std::vector<std::pair<int64_t, size_t>>{{0, 0}, {1000, 1}, {2000, 5}, {5200, 5}}));
}

TEST_F(RecTest, AFailedWriteWhileRecordingIsSaidAndTriedAgain) {
  int calls = 0;
  const MacroWriter write = [&](const std::string& path, const MacroDocument& m, std::string* error) {
    if (++calls == 2) {
      *error = "disk full";
      return false;
    }
    return WriteMacroFile(path, m, error);
  };
  system.At(100, KeyDown(65, 0));
  system.F2At(2500);
  EXPECT_EQ(RunRecorder(Lines{file}, out, system, [] { return std::string("n"); }, write), kExitDone);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(out.err[1], "系统提示：宏文件写入失败，一秒后再试：disk full");
  EXPECT_EQ(Read().rows.size(), 1u);
}

TEST_F(RecTest, AClickIntoAWindowWithoutAProcessIsSaidOnceAndGetsNoPlaceRow) {
  system.windows.processes = std::vector<ProcessEntry>{{40, "editor"}};
  system.windows.windows = {{0x51, 0, true, true, {0, 0, 100, 100}}, {0x52, 40, true, true, {200, 0, 300, 100}}};
  for (const int64_t t : {100, 1000}) {
    system.At(t, Down(MouseButtonCode::Left, 10, 10, 0));
    system.At(t + 20, Up(MouseButtonCode::Left, 10, 10, 0));
  }
  system.At(2000, Down(MouseButtonCode::Left, 250, 10, 0));
  system.At(2020, Up(MouseButtonCode::Left, 250, 10, 0));
  system.F2At(3000);
  EXPECT_EQ(Run({file}), kExitDone);
  EXPECT_EQ(std::count(out.err.begin(), out.err.end(), "系统提示：窗口0x51没有说明它属于哪个进程（_NET_WM_PID），点进它之前不会有窗口复位行...."), 1);
  size_t places = 0;
  for (const auto& r : Read().rows) {
    if (r.kind != texts::kKindPlace) continue;
    ++places;
    EXPECT_EQ(r.param1, "editor");
  }
  EXPECT_EQ(places, 1u);
}

TEST_F(RecTest, NameAndOptionsComeBeforeOrAfterTheFile) {
  system.F2At(100);
  EXPECT_EQ(Run({"--name=晨间", file}), kExitDone);
  EXPECT_EQ(Read().name, "晨间");
  system.F2At(system.loop.NowMs() + 100);
  EXPECT_EQ(Run({file, "--name", "second"}), kExitDone);
  EXPECT_EQ(Read().name, "second");
}

struct BadCase {
  const char* name;
  Lines args;  // "FILE" stands for the test's file
  int code;
  const char* firstError;  // a part of it
};

class RecBadTest : public RecTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(RecBadTest, IsRefusedWithAReasonBeforeAnythingIsRecorded) {
  Lines args;
  for (const auto& a : GetParam().args) args.push_back(a == "FILE" ? file : a);
  if (std::string(GetParam().name) == "NoDisplay") system.connectError = texts::kNoDisplay;
  if (std::string(GetParam().name) == "HooksRefused") system.hooks.refuse = true;
  EXPECT_EQ(Run(args), GetParam().code);
  ASSERT_FALSE(out.err.empty());
  EXPECT_NE(out.err[0].find(GetParam().firstError), std::string::npos) << out.err[0];
  EXPECT_FALSE(system.hooks.Installed());
  EXPECT_TRUE(system.hotKeys.live.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecBadTest,
    ::testing::Values(BadCase{"NoFile", {}, kExitBadInput, texts::kArgNoFile},
                      BadCase{"TwoFiles", {"a.json", "b.json"}, kExitBadInput, "“a.json”和“b.json”"},
                      BadCase{"UnknownOption", {"FILE", "--count", "3"}, kExitBadInput, "--count"},
                      BadCase{"NameWithoutValue", {"FILE", "--name"}, kExitBadInput, "--name"},
                      BadCase{"NameTwice", {"FILE", "--name", "a", "--name=b"}, kExitBadInput, "--name"},
                      BadCase{"EmptyName", {"FILE", "--name="}, kExitBadInput, "xingsuo-rec: "},
                      BadCase{"NameTooLong", {"FILE", "--name", std::string(51, 'x')}, kExitBadInput, "xingsuo-rec: "},
                      BadCase{"FolderMissing", {"/nonexistent-folder/x.json"}, kExitBadInput, "/nonexistent-folder/x.json"},
                      BadCase{"NoDisplay", {"FILE"}, kExitNoInput, texts::kNoDisplay},
                      BadCase{"HooksRefused", {"FILE"}, kExitNoInput, texts::kRecHooksRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecTest, F2TakenByAnotherProgramIsSaidAndCtrlCStillEndsTheRecording) {
  system.hotKeys.taken.insert(kVkF2);
  system.At(100, KeyDown(65, 0));
  system.SignalAt(500, StopSignal::Terminate);
  EXPECT_EQ(Run({file}), kExitDone);
  EXPECT_EQ(out.err[0], texts::kRecF2Taken);
  EXPECT_EQ(Read().rows.size(), 1u);
}

TEST_F(RecTest, AStopBeforeTheStartLeavesAnEmptyMacroThatImports) {
  system.SignalAt(0, StopSignal::Interrupt);
  EXPECT_EQ(Run({file}), kExitDone);
  EXPECT_EQ(system.hooks.installs, 0);
  EXPECT_TRUE(Read().rows.empty());
  EXPECT_EQ(out.out, Lines{file});
}

TEST_F(RecTest, HelpPrintsTheUsage) {
  EXPECT_EQ(Run({"--help"}), kExitDone);
  EXPECT_EQ(out.out, Lines{texts::kRecUsage});
}

}  // namespace
}  // namespace xs
