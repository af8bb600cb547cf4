#include "recording/Recorder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "FakeSystem.h"
#include "FakeViews.h"
#include "HookEvents.h"

namespace xs {
namespace {

using testing::FakeViews;
using testing::FakeWindow;
using testing::FakeWindowSystem;
using Rows = std::vector<std::string>;

constexpr MouseButtonCode L = MouseButtonCode::Left;
constexpr MouseButtonCode R = MouseButtonCode::Right;

// Our own window (pid 1), "notepad.exe" (pid 10) and "calc.exe" (pid 20) side by side, nothing
// on top of another. Points: own (50,50), notepad (300,300), calc (1000,300), desktop (3000,3000).
constexpr WindowHandle kOwn = 1, kNotepad = 100, kCalc = 200;

// Each row as one line: the kind's short name and the fields that kind uses.
std::string Describe(const StoredOperation& r) {
  if (r.kind == "鼠标移动") return "move " + r.x + "," + r.y;
  if (r.kind == "鼠标点击") return "click " + r.param1 + " " + r.param2;
  if (r.kind == "延迟") return "delay " + r.delay;
  if (r.kind == "鼠标滚轮") return "wheel " + r.param1;
  if (r.kind == "窗口复位") return "place " + r.param1 + " " + r.x + " " + r.y;
  if (r.kind == "键盘按下") return "keydown " + r.param1;
  if (r.kind == "键盘放开") return "keyup " + r.param1;
  if (r.kind == "键盘操作") {
    std::string s = "keys " + r.param1;
    if (!r.param2.empty()) s += " " + r.param2;
    if (!r.param3.empty()) s += " " + r.param3;
    return s;
  }
  return "? " + r.kind;
}

class VectorSink : public RowSink {
 public:
  bool AddRow(const StoredOperation& row) override {
    rows.push_back(row);
    return accept;
  }
  std::vector<StoredOperation> rows;
  bool accept = true;
};

using namespace testing::hook;

struct Rig {
  Rig() {
    windows.processes = std::vector<ProcessEntry>{{1, "xingsuo.exe"}, {10, "notepad.exe"}, {20, "calc.exe"}};
    windows.windows = {
        FakeWindow{kOwn, 1, true, true, {0, 0, 200, 200}},
        FakeWindow{kNotepad, 10, true, true, {250, 150, 850, 650}},
        FakeWindow{kCalc, 20, true, true, {900, 120, 1300, 520}},
    };
    windows.ownPid = 1;
    windows.foreground = kNotepad;
  }
  Recorder& Make() {
    recorder.emplace(config, windows, locator, sink);
    return *recorder;
  }
  Rows Play(const std::vector<HookEvent>& events, std::optional<uint32_t> finishAt = std::nullopt) {
    Recorder& r = recorder ? *recorder : Make();
    for (const auto& e : events) r.OnEvent(e);
    if (finishAt) r.Finish(*finishAt);
    return Described();
  }
  Rows Described() const {
    Rows out;
    for (const auto& r : sink.rows) out.push_back(Describe(r));
    return out;
  }

  RecorderConfig config{InputMetrics{4, 4, 4, 4, 500}, {{113, 0}, {114, 0}, {115, 0}}};
  FakeWindowSystem windows;
  FakeViews views;
  WindowLocator locator{windows, views};
  VectorSink sink;
  std::optional<Recorder> recorder;
};

struct Case {
  const char* name;
  std::vector<HookEvent> events;
  Rows rows;  // after Finish at 100000
};

// Each case on a fresh recorder, finished at 100000.
void ExpectEach(std::span<const Case> cases, const std::vector<HotKey>* hotKeys = nullptr) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    if (hotKeys) rig.config.ignoredKeys = *hotKeys;
    EXPECT_EQ(rig.Play(c.events, 100000), c.rows);
  }
}

// notepad's window: top 150, left 250.
const char* const kPlaceNotepad = "place notepad.exe 150 250";
const char* const kPlaceCalc = "place calc.exe 120 900";

TEST(Recorder, MouseActionsBecomeRows) {
  const Case cases[] = {
      {"a click: a move to the press point and 单击",
       {Down(L, 300, 300, 1000), Up(L, 301, 299, 1080)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击"}},
      {"a right click",
       {Down(R, 300, 300, 1000), Up(R, 300, 300, 1050)},
       {kPlaceNotepad, "move 300,300", "click 右键 单击"}},
      {"two clicks inside the time and rectangle: one 双击",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 301, 301, 1200), Up(L, 301, 301, 1250)},
       {kPlaceNotepad, "move 300,300", "click 左键 双击"}},
      {"a third click after a double is a single click of its own, as the system sees it",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 300, 300, 1200), Up(L, 300, 300, 1250),
        Down(L, 300, 300, 1400), Up(L, 300, 300, 1450)},
       {kPlaceNotepad, "move 300,300", "click 左键 双击", "delay 400", "move 300,300", "click 左键 单击"}},
      {"four quick clicks: two doubles",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 300, 300, 1200), Up(L, 300, 300, 1250),
        Down(L, 300, 300, 1400), Up(L, 300, 300, 1450), Down(L, 300, 300, 1600), Up(L, 300, 300, 1650)},
       {kPlaceNotepad, "move 300,300", "click 左键 双击", "delay 400", "move 300,300", "click 左键 双击"}},
      {"the second click at the double-click time: two single clicks",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 300, 300, 1500), Up(L, 300, 300, 1550)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 500", "move 300,300", "click 左键 单击"}},
      {"the second click outside the double-click rectangle: two single clicks",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 302, 300, 1200), Up(L, 302, 300, 1250)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "move 302,300", "click 左键 单击"}},
      {"a right click after a left one is no double click",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(R, 300, 300, 1200), Up(R, 300, 300, 1250)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "move 300,300", "click 右键 单击"}},
      {"a drag: 按下 at the start, the end point, 放开, each with its own time",
       {Down(L, 300, 300, 1000), MoveTo(301, 301, 1010), MoveTo(340, 320, 1100), MoveTo(400, 350, 1200),
        Up(L, 400, 350, 1300)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 300", "move 400,350", "click 左键 放开"}},
      {"a release beyond the drag rectangle with no move reported is a drag too",
       {Down(L, 300, 300, 1000), Up(L, 303, 300, 1040)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 40", "move 303,300", "click 左键 放开"}},
      {"a move that goes out of the drag rectangle and comes back is still a drag",
       {Down(L, 300, 300, 1000), MoveTo(320, 300, 1100), Up(L, 300, 300, 1200)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 200", "move 300,300", "click 左键 放开"}},
      {"a click, then a drag that starts inside its double-click time: a single click and a drag",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(L, 300, 300, 1200), MoveTo(350, 300, 1250),
        Up(L, 350, 300, 1300)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "move 300,300", "click 左键 按下", "delay 100",
        "move 350,300", "click 左键 放开"}},
      {"a second button pressed while one is held: both are 按下 and 放开, in time order",
       {Down(L, 300, 300, 1000), Down(R, 300, 300, 1100), Up(L, 300, 300, 1200), Up(R, 300, 300, 1300)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 100", "move 300,300", "click 右键 按下", "delay 100",
        "move 300,300", "click 左键 放开", "delay 100", "move 300,300", "click 右键 放开"}},
      {"plain movement gives no row",
       {MoveTo(10, 10, 1000), MoveTo(500, 500, 1100), MoveTo(700, 300, 1200)},
       {}},
      {"a release whose press came before the recording gives no row",
       {Up(L, 300, 300, 1000)},
       {}},
      {"a button held when the recording ends is released by the last row",
       {Down(L, 300, 300, 1000), MoveTo(400, 300, 1100)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 99000", "click 左键 放开"}},
      {"a press not yet a click or a drag when the recording ends gives nothing",
       {Down(L, 300, 300, 1000)},
       {}},
  };
  ExpectEach(cases);
}

TEST(Recorder, WheelTurnsBecomeAMoveAndOneRowPerTurn) {
  const Case cases[] = {
      {"notches within 100 ms merged into one row",
       {Wheel(120, 300, 300, 1000), Wheel(120, 300, 300, 1050), Wheel(120, 300, 300, 1150)},
       {"move 300,300", "wheel 3"}},
      {"towards the user: negative",
       {Wheel(-120, 300, 300, 1000), Wheel(-120, 300, 300, 1100)},
       {"move 300,300", "wheel -2"}},
      {"a pause over 100 ms starts a new turn",
       {Wheel(120, 300, 300, 1000), Wheel(120, 300, 300, 1101)},
       {"move 300,300", "wheel 1", "delay 101", "move 300,300", "wheel 1"}},
      {"a change of direction starts a new turn",
       {Wheel(120, 300, 300, 1000), Wheel(-120, 300, 300, 1050)},
       {"move 300,300", "wheel 1", "delay 50", "move 300,300", "wheel -1"}},
      {"a turn somewhere else starts a new turn",
       {Wheel(120, 300, 300, 1000), Wheel(120, 1000, 300, 1050)},
       {"move 300,300", "wheel 1", "delay 50", "move 1000,300", "wheel 1"}},
      {"parts of a notch from a fine wheel add up, rounded to whole notches",
       {Wheel(40, 300, 300, 1000), Wheel(40, 300, 300, 1010), Wheel(40, 300, 300, 1020), Wheel(40, 300, 300, 1030),
        Wheel(40, 300, 300, 1040)},
       {"move 300,300", "wheel 2"}},
      {"less than half a notch gives nothing",
       {Wheel(30, 300, 300, 1000)},
       {}},
      {"a turn stops growing at 100 notches",
       [] {
         std::vector<HookEvent> e;
         for (uint32_t i = 0; i < 101; ++i) e.push_back(Wheel(120, 300, 300, 1000 + i * 10));
         return e;
       }(),
       {"move 300,300", "wheel 100", "delay 1000", "move 300,300", "wheel 1"}},
      {"a click before the wheel comes first",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1020), Wheel(120, 300, 300, 1100)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 100", "move 300,300", "wheel 1"}},
  };
  ExpectEach(cases);
}

TEST(Recorder, KeysBecomeKeyRowsAndChords) {
  const Case cases[] = {
      {"a key", {KeyDown(65, 1000), KeyUp(65, 1080)}, {"keys 65"}},
      {"a chord with one modifier", {KeyDown(162, 1000), KeyDown(67, 1100), KeyUp(67, 1150), KeyUp(162, 1200)},
       {"keys 17 67"}},
      {"a chord with two modifiers, in the order pressed",
       {KeyDown(160, 1000), KeyDown(163, 1050), KeyDown(83, 1100), KeyUp(83, 1150), KeyUp(163, 1200),
        KeyUp(160, 1210)},
       {"keys 16 17 83"}},
      {"three modifiers: the first two and the key",
       {KeyDown(162, 1000), KeyDown(164, 1010), KeyDown(160, 1020), KeyDown(46, 1100), KeyUp(46, 1150),
        KeyUp(160, 1200), KeyUp(164, 1200), KeyUp(162, 1200)},
       {"keys 17 18 46"}},
      {"both Ctrl keys held count once", {KeyDown(162, 1000), KeyDown(163, 1010), KeyDown(86, 1100)},
       {"keys 17 86"}},
      {"two chords on one hold of the modifier",
       {KeyDown(162, 1000), KeyDown(67, 1100), KeyUp(67, 1150), KeyDown(86, 1300), KeyUp(86, 1350),
        KeyUp(162, 1400)},
       {"keys 17 67", "delay 300", "keys 17 86"}},
      {"a chord's action begins when its first modifier goes down",
       {KeyDown(65, 1000), KeyUp(65, 1050), KeyDown(162, 1200), KeyDown(160, 1230), KeyDown(67, 1260),
        KeyUp(67, 1300), KeyUp(160, 1310), KeyUp(162, 1320), KeyDown(66, 1500)},
       {"keys 65", "delay 200", "keys 17 16 67", "delay 300", "keys 66"}},
      {"a second chord on the same hold begins at its key, a modifier added for it at that modifier",
       {KeyDown(162, 1000), KeyDown(67, 1100), KeyUp(67, 1150), KeyDown(86, 1300), KeyUp(86, 1350),
        KeyDown(160, 1500), KeyDown(83, 1540)},
       {"keys 17 67", "delay 300", "keys 17 86", "delay 200", "keys 17 16 83"}},
      {"a click while Ctrl is held: Ctrl is held by a row, so a chord on the same hold sends its key alone",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), Up(L, 300, 300, 1110), KeyDown(86, 1400)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 300", "keys 86",
        "delay 98600", "keyup 17"}},
      {"a lone modifier is a row of its own, at the time it went down",
       {KeyDown(65, 1000), KeyUp(65, 1050), KeyDown(164, 1200), KeyUp(164, 1300)},
       {"keys 65", "delay 200", "keys 18"}},
      {"two modifiers pressed and released alone: one row of both",
       {KeyDown(162, 1000), KeyDown(160, 1050), KeyUp(160, 1100), KeyUp(162, 1120)},
       {"keys 17 16"}},
      {"the plain modifier codes pass as they are", {KeyDown(16, 1000), KeyUp(16, 1050)}, {"keys 16"}},
      {"auto-repeat gives one row",
       {KeyDown(40, 1000), KeyDown(40, 1500), KeyDown(40, 1533), KeyDown(40, 1566), KeyUp(40, 1600),
        KeyDown(40, 1700)},
       {"keys 40", "delay 700", "keys 40"}},
      {"a held modifier repeating still makes a lone row",
       {KeyDown(160, 1000), KeyDown(160, 1500), KeyDown(160, 1533), KeyUp(160, 1600)},
       {"keys 16"}},
      {"a key before the end of a click's double-click time ends the wait",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), KeyDown(13, 1100)},
       {kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 100", "keys 13"}},
      {"a key while a button is held makes the press a 按下",
       {Down(L, 300, 300, 1000), KeyDown(65, 1100), KeyUp(65, 1150), Up(L, 300, 300, 1200)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 100", "keys 65", "delay 100", "move 300,300",
        "click 左键 放开"}},
      {"modifiers still down at the end give nothing", {KeyDown(162, 1000)}, {}},
  };
  ExpectEach(cases);
}

TEST(Recorder, InputThatIsNotTheUsersWorkIsLeftOut) {
  const Case cases[] = {
      {"injected clicks, wheel and keys",
       {Injected(Down(L, 300, 300, 1000)), Injected(Up(L, 300, 300, 1010)), Injected(Wheel(120, 300, 300, 1020)),
        Injected(KeyDown(65, 1030)), Injected(KeyUp(65, 1040)), KeyDown(66, 1100), KeyUp(66, 1150)},
       {"keys 66"}},
      {"an injected key does not break a real lone modifier",
       {KeyDown(160, 1000), Injected(KeyDown(65, 1010)), Injected(KeyUp(65, 1020)), KeyUp(160, 1100)},
       {"keys 16"}},
      {"the hot keys, down and up",
       {KeyDown(113, 1000), KeyUp(113, 1050), KeyDown(114, 1100), KeyUp(114, 1150), KeyDown(115, 1210),
        KeyUp(115, 1220), KeyDown(65, 1300), KeyUp(65, 1310)},
       {"keys 65"}},
      {"a click on our own window, and the delay counts from the action before it",
       {KeyDown(65, 1000), KeyUp(65, 1010), Down(L, 50, 50, 1100), Up(L, 50, 50, 1150), KeyDown(66, 1300)},
       {"keys 65", "delay 300", "keys 66"}},
      {"a drag that starts on our own window",
       {Down(L, 50, 50, 1000), MoveTo(300, 300, 1100), Up(L, 300, 300, 1200)},
       {}},
      {"the wheel over our own window", {Wheel(120, 50, 50, 1000)}, {}},
      {"a click on our own window does not end the wait for a double click elsewhere",
       {Down(L, 300, 300, 1000), Up(L, 300, 300, 1050), Down(R, 50, 50, 1100), Up(R, 50, 50, 1120),
        Down(L, 300, 300, 1200), Up(L, 300, 300, 1250)},
       {kPlaceNotepad, "move 300,300", "click 左键 双击"}},
  };
  ExpectEach(cases);
}

// Only what the system fires the hot key for is left out: its key with exactly its modifiers.
TEST(Recorder, HotKeysAreLeftOutOnlyAsTheirExactCombination) {
  const std::vector<HotKey> hotKeys{{113, 0}, {114, 0}, {120, HotKey::kCtrl}};  // F2, F3, Ctrl+F9
  const Case cases[] = {
      {"Ctrl+F9, its repeats and its Ctrl",
       {KeyDown(162, 1000), KeyDown(120, 1010), KeyDown(120, 1500), KeyUp(120, 1550), KeyUp(162, 1600),
        KeyDown(66, 1700)},
       {"keys 66"}},
      {"the right Ctrl is Ctrl too", {KeyDown(163, 1000), KeyDown(120, 1010), KeyUp(120, 1050), KeyUp(163, 1100)}, {}},
      {"a plain F9", {KeyDown(120, 1000), KeyUp(120, 1050)}, {"keys 120"}},
      {"Shift+Ctrl+F9", {KeyDown(160, 1000), KeyDown(162, 1010), KeyDown(120, 1020), KeyUp(120, 1050)},
       {"keys 16 17 120"}},
      {"Alt+F9", {KeyDown(164, 1000), KeyDown(120, 1010), KeyUp(120, 1050), KeyUp(164, 1060)}, {"keys 18 120"}},
      {"Win+Ctrl+F9", {KeyDown(91, 1000), KeyDown(162, 1010), KeyDown(120, 1020)}, {"keys 91 17 120"}},
      {"Ctrl+F2 when F2 alone is the hot key", {KeyDown(162, 1000), KeyDown(113, 1010), KeyUp(113, 1050)},
       {"keys 17 113"}},
      {"F9 of Ctrl+F9 stays left out to its release, Ctrl let go first",
       {KeyDown(162, 1000), KeyDown(120, 1010), KeyUp(162, 1100), KeyDown(120, 1500), KeyUp(120, 1550),
        KeyDown(120, 2000), KeyUp(120, 2050)},
       {"keys 120"}},
      {"Ctrl held from before the recording still makes Ctrl+F9",
       {KeyDown(162, 1000), KeyDown(120, 1010), KeyUp(120, 1020)},
       {}},
  };
  ExpectEach(cases, &hotKeys);
}

// Ctrl+click, Shift+click, Ctrl+drag: the modifier is held by rows of its own around the click, at
// the times the user pressed and released it; chords stay chord rows.
TEST(Recorder, ModifiersHeldOverAClickOrADragBecomeKeyDownAndUpRows) {
  const Case cases[] = {
      {"Ctrl+click",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), Up(L, 300, 300, 1150), KeyUp(162, 1200)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 100", "keyup 17"}},
      {"Shift+click",
       {KeyDown(160, 1000), Down(L, 300, 300, 1200), Up(L, 300, 300, 1250), KeyUp(160, 1400)},
       {"keydown 16", "delay 200", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "keyup 16"}},
      {"Ctrl+drag",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), MoveTo(400, 300, 1200), Up(L, 400, 300, 1300),
        KeyUp(162, 1400)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 200", "move 400,300",
        "click 左键 放开", "delay 100", "keyup 17"}},
      {"Ctrl pressed during a drag joins it",
       {Down(L, 300, 300, 1000), MoveTo(400, 300, 1100), KeyDown(162, 1200), Up(L, 400, 300, 1300),
        KeyUp(162, 1400)},
       {kPlaceNotepad, "move 300,300", "click 左键 按下", "delay 200", "keydown 17", "delay 100", "move 400,300",
        "click 左键 放开", "delay 100", "keyup 17"}},
      {"Ctrl+Shift+click: each key at its own time, up in the order released",
       {KeyDown(162, 1000), KeyDown(160, 1050), Down(R, 300, 300, 1100), Up(R, 300, 300, 1150),
        KeyUp(162, 1200), KeyUp(160, 1250)},
       {"keydown 17", "delay 50", "keydown 16", "delay 50", kPlaceNotepad, "move 300,300", "click 右键 单击",
        "delay 100", "keyup 17", "delay 50", "keyup 16"}},
      {"both Ctrl keys: one row each way, up when the last goes up",
       {KeyDown(162, 1000), KeyDown(163, 1010), Down(L, 300, 300, 1100), Up(L, 300, 300, 1150),
        KeyUp(162, 1200), KeyUp(163, 1300)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "keyup 17"}},
      {"Ctrl+double click",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), Up(L, 300, 300, 1150), Down(L, 300, 300, 1200),
        Up(L, 300, 300, 1250), KeyUp(162, 1300)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 双击", "delay 200", "keyup 17"}},
      {"two clicks on one hold of Ctrl",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), Up(L, 300, 300, 1150), Down(L, 600, 300, 1300),
        Up(L, 600, 300, 1350), KeyUp(162, 1400)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 200", "move 600,300",
        "click 左键 单击", "delay 100", "keyup 17"}},
      {"Ctrl still down when the recording ends is released at the end",
       {KeyDown(162, 1000), Down(L, 300, 300, 1100), Up(L, 300, 300, 1150)},
       {"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 98900", "keyup 17"}},
      {"a chord before the click on the same hold stays a chord",
       {KeyDown(162, 1000), KeyDown(67, 1100), KeyUp(67, 1150), Down(L, 300, 300, 1300), Up(L, 300, 300, 1350),
        KeyUp(162, 1400)},
       {"keys 17 67", "keydown 17", "delay 300", kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 100",
        "keyup 17"}},
      {"Ctrl with the wheel stays a plain wheel row",
       {KeyDown(162, 1000), Wheel(120, 300, 300, 1100), KeyUp(162, 1200)},
       {"move 300,300", "wheel 1"}},
  };
  ExpectEach(cases);
}

// The user holds Ctrl with our window in front, then Ctrl+clicks in another program.
TEST(Recorder, ACtrlPressedWhileOurWindowHadTheFocusStillHoldsAClickElsewhere) {
  Rig rig;
  rig.windows.foreground = kOwn;
  Recorder& r = rig.Make();
  r.OnEvent(KeyDown(162, 1000));
  r.OnEvent(KeyDown(162, 1030));  // its auto-repeat
  rig.windows.foreground = kNotepad;
  r.OnEvent(Down(L, 300, 300, 1100));
  r.OnEvent(Up(L, 300, 300, 1150));
  r.OnEvent(KeyUp(162, 1200));
  r.OnEvent(KeyDown(65, 1300));
  r.Finish(100000);
  EXPECT_EQ(rig.Described(), (Rows{"keydown 17", "delay 100", kPlaceNotepad, "move 300,300", "click 左键 单击",
                                   "delay 100", "keyup 17", "delay 100", "keys 65"}));
}

TEST(Recorder, KeysWhileOurOwnWindowHasTheFocusAreLeftOut) {
  Rig rig;
  rig.windows.foreground = kOwn;
  rig.Play({KeyDown(162, 1000), KeyDown(65, 1010)});
  // The focus moves on while the keys are held: their releases and repeats stay ignored.
  rig.windows.foreground = kNotepad;
  EXPECT_EQ(rig.Play({KeyDown(65, 1400), KeyUp(65, 1500), KeyUp(162, 1510), KeyDown(66, 1600)}, 100000),
            (Rows{"keys 66"}));
}

TEST(Recorder, DelaysComeFromTheEventsOwnTimes) {
  const Case cases[] = {
      {"gaps under 1 ms give no delay row",
       {KeyDown(65, 1000), KeyUp(65, 1000), KeyDown(66, 1000), KeyUp(66, 1001), KeyDown(67, 1000)},
       {"keys 65", "keys 66", "keys 67"}},
      {"1 ms gives a row", {KeyDown(65, 1000), KeyDown(66, 1001)}, {"keys 65", "delay 1", "keys 66"}},
      {"from first event to first event: the key's release time does not count",
       {KeyDown(65, 1000), KeyUp(65, 1900), KeyDown(66, 2000)},
       {"keys 65", "delay 1000", "keys 66"}},
      {"across the wrap of the system's 32-bit clock",
       {KeyDown(65, 4294967000u), KeyDown(66, 704)},
       {"keys 65", "delay 1000", "keys 66"}},
      {"a stamp a little out of order gives no delay",
       {KeyDown(65, 1000), KeyDown(66, 998), KeyDown(67, 1100)},
       {"keys 65", "keys 66", "delay 100", "keys 67"}},
      {"nothing before the first action", {KeyDown(65, 5000)}, {"keys 65"}},
  };
  ExpectEach(cases);
}

TEST(Recorder, ClicksInTwoProgramsGiveOnePlaceRowEach) {
  Rig rig;
  EXPECT_EQ(rig.Play({Down(L, 300, 300, 1000), Up(L, 300, 300, 1010), Down(L, 1000, 300, 2000), Up(L, 1000, 300, 2010),
                      Down(L, 400, 400, 3000), Up(L, 400, 400, 3010), Down(R, 1100, 400, 4000),
                      Up(R, 1100, 400, 4010), Down(L, 3000, 3000, 5000), Up(L, 3000, 3000, 5010)},
                     100000),
            (Rows{kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 1000", kPlaceCalc, "move 1000,300",
                  "click 左键 单击", "delay 1000", "move 400,400", "click 左键 单击", "delay 1000", "move 1100,400",
                  "click 右键 单击", "delay 1000", "move 3000,3000", "click 左键 单击"}));
}

TEST(Recorder, ThePlaceRowHoldsWhereTheWindowWasAtTheClick) {
  Rig rig;
  Recorder& r = rig.Make();
  r.OnEvent(Down(L, 300, 300, 1000));
  // The click itself moves the window (a drag of its title bar would): the row keeps the place
  // from before.
  rig.windows.windows[1].rect = {10, 20, 610, 520};
  r.OnEvent(Up(L, 300, 300, 1010));
  r.Finish(2000);
  ASSERT_FALSE(rig.sink.rows.empty());
  const StoredOperation& place = rig.sink.rows[0];
  EXPECT_EQ(place.kind, "窗口复位");
  EXPECT_EQ(place.param1, "notepad.exe");
  EXPECT_EQ(place.x, "150");  // top
  EXPECT_EQ(place.y, "250");  // left
  EXPECT_EQ(place.param2, "");
  EXPECT_EQ(place.delay, "0");
}

TEST(Recorder, AProgramWhoseNameDiffersOnlyInCaseIsPlacedOnce) {
  Rig rig;
  rig.windows.processes = std::vector<ProcessEntry>{{1, "xingsuo.exe"}, {10, "notepad.exe"}, {20, "NOTEPAD.EXE"}};
  EXPECT_EQ(rig.Play({Down(L, 300, 300, 1000), Up(L, 300, 300, 1010), Down(L, 1000, 300, 2000),
                      Up(L, 1000, 300, 2010)},
                     100000),
            (Rows{kPlaceNotepad, "move 300,300", "click 左键 单击", "delay 1000", "move 1000,300", "click 左键 单击"}));
}

TEST(Recorder, NoPlaceRowWithoutAProcessNameOrAVisibleWindow) {
  Rig rig;
  rig.windows.processes = std::nullopt;  // no snapshot
  EXPECT_EQ(rig.Play({Down(L, 300, 300, 1000), Up(L, 300, 300, 1010)}, 100000),
            (Rows{"move 300,300", "click 左键 单击"}));
}

TEST(Recorder, ASingleClickIsFinalOnceItsDoubleClickTimeHasPassed) {
  Rig rig;
  Recorder& r = rig.Make();
  r.OnEvent(Down(L, 300, 300, 1000));
  r.OnEvent(Up(L, 300, 300, 1050));
  r.OnEvent(Tick(1400));
  EXPECT_TRUE(rig.sink.rows.empty()) << "a second click could still come";
  r.OnEvent(Tick(1549));
  EXPECT_TRUE(rig.sink.rows.empty()) << "an event stamped before the end of the time may still be on its way";
  r.OnEvent(Tick(1550));
  EXPECT_EQ(rig.Described(), (Rows{kPlaceNotepad, "move 300,300", "click 左键 单击"}));
  EXPECT_EQ(r.RowsAdded(), 3);
}

TEST(Recorder, AWheelTurnIsFinalOnceNoNotchCameFor100Ms) {
  Rig rig;
  Recorder& r = rig.Make();
  r.OnEvent(Wheel(120, 300, 300, 1000));
  r.OnEvent(Wheel(120, 300, 300, 1080));
  r.OnEvent(Tick(1200));
  EXPECT_TRUE(rig.sink.rows.empty());
  r.OnEvent(Tick(1231));
  EXPECT_EQ(rig.Described(), (Rows{"move 300,300", "wheel 2"}));
}

// The ticks' clock and the events' own stamps are read apart (under wine the hook's stamps run a
// few milliseconds ahead of the tick count): a tick stamped before the last event is no time passed.
TEST(Recorder, ATickStampedBeforeTheLastEventSettlesNothing) {
  Rig rig;
  Recorder& r = rig.Make();
  r.OnEvent(Wheel(120, 300, 300, 1000));
  r.OnEvent(Tick(995));
  r.OnEvent(Wheel(120, 300, 300, 1030));
  r.OnEvent(Down(L, 400, 400, 2000));
  r.OnEvent(Up(L, 400, 400, 2010));
  r.OnEvent(Tick(1990));
  EXPECT_EQ(rig.Described(), (Rows{"move 300,300", "wheel 2"}))
      << "one turn of two notches; the click still waits for a second one";
}

TEST(Recorder, RowsGoOutAsSoonAsTheyAreFinal) {
  Rig rig;
  Recorder& r = rig.Make();
  r.OnEvent(KeyDown(162, 1000));
  EXPECT_EQ(rig.sink.rows.size(), 0u);
  r.OnEvent(KeyDown(83, 1100));
  EXPECT_EQ(rig.Described(), (Rows{"keys 17 83"})) << "a chord is stored when its key goes down";
  r.OnEvent(Down(L, 300, 300, 1200));
  r.OnEvent(MoveTo(350, 300, 1250));
  EXPECT_EQ(rig.Described(), (Rows{"keys 17 83", "keydown 17", "delay 200", kPlaceNotepad, "move 300,300",
                                   "click 左键 按下"}))
      << "a drag's 按下 is stored when the pointer leaves the drag rectangle, the Ctrl held over it before it";
}

TEST(Recorder, RowsTheSinkRefusesAreNotCounted) {
  Rig rig;
  rig.sink.accept = false;
  rig.Play({KeyDown(65, 1000), KeyDown(66, 1100)}, 2000);
  EXPECT_EQ(rig.sink.rows.size(), 3u);
  EXPECT_EQ(rig.recorder->RowsAdded(), 0);
}

TEST(Recorder, RecordedRowsHoldTheFieldsAsTheStoreKeepsThem) {
  Rig rig;
  rig.Play({Down(L, 300, 300, 1000), Up(L, 300, 300, 1010), KeyDown(162, 1100), KeyDown(65, 1110),
            Wheel(-240, 400, 400, 1200)},
           100000);
  const auto& rows = rig.sink.rows;
  ASSERT_EQ(rows.size(), 8u);
  const auto fields = [](const StoredOperation& r) {
    return std::vector<std::string>{r.kind, r.x, r.y, r.param1, r.param2, r.param3, r.delay};
  };
  using F = std::vector<std::string>;
  EXPECT_EQ(fields(rows[1]), (F{"鼠标移动", "300", "300", "", "", "", "0"}));
  EXPECT_EQ(fields(rows[2]), (F{"鼠标点击", "0", "0", "左键", "单击", "", "0"}));
  EXPECT_EQ(fields(rows[3]), (F{"延迟", "0", "0", "", "", "", "100"}));
  EXPECT_EQ(fields(rows[4]), (F{"键盘操作", "0", "0", "17", "65", "", "0"}));
  EXPECT_EQ(fields(rows[7]), (F{"鼠标滚轮", "0", "0", "-2", "", "", "0"}));
}

TEST(Recorder, KeyCodes) {
  const std::pair<int, int> cases[] = {{160, 16}, {161, 16}, {162, 17}, {163, 17}, {164, 18},
                                       {165, 18}, {16, 16},  {65, 65},  {91, 91},  {255, 255}};
  for (const auto& [vk, code] : cases) EXPECT_EQ(RecordedKeyCode(static_cast<uint8_t>(vk)), code) << vk;
  for (const int vk : {16, 17, 18, 160, 161, 162, 163, 164, 165, 91, 92}) EXPECT_TRUE(IsModifierKey(vk)) << vk;
  for (const int vk : {0, 15, 19, 65, 93, 159, 166}) EXPECT_FALSE(IsModifierKey(vk)) << vk;
}

}  // namespace
}  // namespace xs
