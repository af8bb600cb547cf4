// Wait rows in a pass, on the virtual clock: a screen and windows of the test's own change at
// scripted times, and the log, the input and the clock show what the wait made of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeScreen.h"
#include "PlaybackRig.h"
#include "operations/Texts.h"
#include "playback/Texts.h"
#include "playback/WaitLook.h"
#include "vision/Png.h"

namespace xs::testing {
namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

std::string Line(const char* text) {
  std::string s = text;
  return s.substr(0, s.size() - 2);  // without "\r\n", as LogLines gives it
}
std::string Met(int64_t ms) { return texts::kWaitMetPrefix + std::to_string(ms) + Line(texts::kWaitMetSuffix); }
std::string RanOutStop(int64_t ms) {
  return texts::kWaitRanOutPrefix + std::to_string(ms) + Line(texts::kWaitRanOutStopSuffix);
}
std::string RanOutSkip(int64_t ms) {
  return texts::kWaitRanOutPrefix + std::to_string(ms) + Line(texts::kWaitRanOutSkipSuffix);
}
std::string CountLine(int n) { return std::string(texts::kPassCountPrefix) + std::to_string(n); }

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kGrey = 0x808080;

WaitSpec ColorWait(WaitState state, int32_t timeoutMs, WaitTimeout onTimeout) {
  WaitSpec w;
  w.kind = WaitKind::Color;
  w.x = 100;
  w.y = 200;
  w.color = kRed;
  w.tolerance = 10;
  w.state = state;
  w.timeoutMs = timeoutMs;
  w.onTimeout = onTimeout;
  return w;
}

// A picture no other place of the screen resembles: a gradient with a dark cross.
Image Picture(int w = 48, int h = 48) {
  Image p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.At(x, y) = (x == w / 3 || y == h / 4) ? 0x101010 : MakeRgb(4 * x + 40, 4 * y + 30, 200);
  return p;
}

class WaitRig {
 public:
  explicit WaitRig(PixelRect screenBounds = {0, 0, 1920, 1080}) : screen(screenBounds, kGrey) {
    rig.pass.SetScreenReader(&screen);
    rig.pass.SetWindowSystem(&rig.windows);
    rig.pass.SetWaitPictures([this](int) {
      ++pictureFetches;
      return EncodePng(picture);
    });
    rig.state.pauseAfterMoveClickMs = 0;
  }
  // One pass of a counted run, as F3 plays it.
  void PlayOnce() {
    rig.Counted("1");
    rig.F3();
  }
  void PaintAt(int64_t t, int32_t x, int32_t y, Rgb colour) {
    rig.loop.At(t, [this, x, y, colour] { screen.Paint(x, y, Image(1, 1, colour)); });
  }

  PlaybackRig rig{PlaybackRig::WithStore::No};
  FakeScreen screen;
  Image picture = Picture();
  int pictureFetches = 0;
};

// ---- the outcomes of a wait ----

struct OutcomeCase {
  const char* name;
  WaitState state;
  WaitTimeout onTimeout;
  int32_t timeoutMs;
  double speed;
  bool redAtStart;
  int64_t changeAt;  // the point turns red (or grey when it was red) then; -1: never
  bool screenGiven;
  Lines log;
  int64_t clickAt;   // -1: the row after the wait is not played
};

const OutcomeCase kOutcomeCases[] = {
    {"met at once", WaitState::Appears, WaitTimeout::Stop, 5000, 1, true, -1, true,
     {Met(0), Line(texts::kDidMouse), CountLine(1)}, 0},
    {"met after a while, at the next look", WaitState::Appears, WaitTimeout::Stop, 5000, 1, false, 1234, true,
     {Met(1240), Line(texts::kDidMouse), CountLine(1)}, 1240},
    {"gone after a while", WaitState::Gone, WaitTimeout::Stop, 5000, 1, true, 777, true,
     {Met(780), Line(texts::kDidMouse), CountLine(1)}, 780},
    {"gone at once", WaitState::Gone, WaitTimeout::Skip, 5000, 1, false, -1, true,
     {Met(0), Line(texts::kDidMouse), CountLine(1)}, 0},
    {"met on the last look, at the limit", WaitState::Appears, WaitTimeout::Stop, 300, 1, false, 295, true,
     {Met(300), Line(texts::kDidMouse), CountLine(1)}, 300},
    {"runs out and stops the run as F4 does", WaitState::Appears, WaitTimeout::Stop, 300, 1, false, 301, true,
     {RanOutStop(300), Line(texts::kRunStopped)}, -1},
    {"runs out and goes on with the next row", WaitState::Appears, WaitTimeout::Skip, 300, 1, false, -1, true,
     {RanOutSkip(300), Line(texts::kDidMouse), CountLine(1)}, 300},
    {"speed 2 halves the limit", WaitState::Appears, WaitTimeout::Skip, 300, 2, false, -1, true,
     {RanOutSkip(150), Line(texts::kDidMouse), CountLine(1)}, 150},
    {"speed 0.5 doubles it", WaitState::Appears, WaitTimeout::Stop, 300, 0.5, false, -1, true,
     {RanOutStop(600), Line(texts::kRunStopped)}, -1},
    {"speed 3 divides it to the nearest ms", WaitState::Appears, WaitTimeout::Skip, 1000, 3, false, -1, true,
     {RanOutSkip(333), Line(texts::kDidMouse), CountLine(1)}, 333},
    {"no screen: never met, even when there", WaitState::Appears, WaitTimeout::Skip, 200, 1, true, -1, false,
     {RanOutSkip(200), Line(texts::kDidMouse), CountLine(1)}, 200},
    {"no screen: never gone either", WaitState::Gone, WaitTimeout::Skip, 200, 1, false, -1, false,
     {RanOutSkip(200), Line(texts::kDidMouse), CountLine(1)}, 200},
};

TEST(WaitOutcomes, EachEndsWithItsLineAndWhatFollows) {
  for (const OutcomeCase& c : kOutcomeCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    if (!c.screenGiven) w.rig.pass.SetScreenReader(nullptr);
    w.rig.state.options.speed = c.speed;
    if (c.redAtStart) w.screen.Paint(100, 200, Image(1, 1, MakeRgb(0xF6, 0x09, 0x09)));  // within ±10
    if (c.changeAt >= 0) w.PaintAt(c.changeAt, 100, 200, c.redAtStart ? kGrey : kRed);
    // A held button shows that a stop lets go of what the run holds.
    w.rig.Rows().Click("右键", "按下").Wait(ColorWait(c.state, c.timeoutMs, c.onTimeout)).Click("左键", "单击");
    w.PlayOnce();
    Lines expected{Line(texts::kDidMouse)};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(w.rig.views.LogLines(), expected);
    if (c.clickAt >= 0) {
      EXPECT_EQ(w.rig.input.calls, (Calls{"mouse R+", "mouse L+ L-"}));
      EXPECT_EQ(w.rig.input.callTimes.back(), c.clickAt);
    } else {
      EXPECT_EQ(w.rig.input.calls, (Calls{"mouse R+", "mouse R-"})) << "released by the stop";
      EXPECT_FALSE(w.rig.state.countedRunActive);
    }
  }
}

TEST(WaitOutcomes, AWaitMetAtOnceCostsOneLookAndNoPause) {
  WaitRig w;
  w.screen.Paint(100, 200, Image(1, 1, kRed));
  w.rig.Rows().Wait(ColorWait(WaitState::Appears, 5000, WaitTimeout::Stop)).Click("左键", "单击");
  w.PlayOnce();
  EXPECT_EQ(w.screen.reads, 1);
  EXPECT_EQ(w.screen.pixelsRead, 1) << "a colour wait reads its one pixel";
  EXPECT_EQ(w.rig.loop.waits, 0) << "no sleep before the click";
}

TEST(WaitOutcomes, ARunThatALoopPlaysEndsAsF4EndsItWhenAWaitRunsOut) {
  WaitRig w;
  w.rig.Rows().Click("左键", "按下").Wait(ColorWait(WaitState::Appears, 1000, WaitTimeout::Stop)).Keys("65");
  w.rig.Infinite(100);
  w.rig.F3();
  EXPECT_NE(w.rig.views.title, texts::kTitle) << "marked as running";
  w.rig.loop.RunFor(5000);
  EXPECT_EQ(w.rig.state.running, 0);
  EXPECT_EQ(w.rig.views.title, texts::kTitle) << "the title is restored";
  EXPECT_EQ(w.rig.input.calls, (Calls{"mouse L+", "mouse L-"}));
  EXPECT_EQ(w.rig.input.callTimes.back(), 1100) << "the first pass comes a loop interval after the start";
  EXPECT_EQ(w.rig.views.LogLines(),
            (Lines{Line(texts::kRunStarted), Line(texts::kDidMouse), RanOutStop(1000), Line(texts::kRunStopped)}));
  EXPECT_EQ(w.rig.state.waitStops, 1);
}

// ---- stops during a wait ----

struct StopCase {
  const char* name;
  void (*stop)(PlaybackRig&);
  const char* line;  // logged before the stop's own line; nullptr: none
};

const StopCase kStopCases[] = {
    {"F4", [](PlaybackRig& r) { r.F4(); }, nullptr},
    {"closing the window", [](PlaybackRig& r) { r.runs.OnClosing(); }, nullptr},
    {"the user moves the mouse", [](PlaybackRig& r) { r.input.cursor = {600, 600}; }, texts::kStoppedOnMouseMove},
};

TEST(WaitStops, AStopInTheMiddleOfAWaitEndsTheRunAtOnce) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    w.rig.state.options.stopOnMouseMove = true;
    w.rig.Rows().Click("左键", "按下").Wait(ColorWait(WaitState::Appears, 60000, WaitTimeout::Skip)).Keys("65");
    w.rig.loop.At(2345, [&w, &c] { c.stop(w.rig); });
    w.PlayOnce();
    EXPECT_FALSE(w.rig.state.countedRunActive);
    EXPECT_LE(w.rig.loop.NowMs(), 2345 + kMouseWatchSliceMs) << "the mouse is looked at every slice";
    EXPECT_EQ(w.rig.input.calls, (Calls{"mouse L+", "mouse L-"}));
    Lines expected{Line(texts::kDidMouse)};
    if (c.line) expected.push_back(Line(c.line));
    expected.push_back(Line(texts::kRunStopped));
    EXPECT_EQ(w.rig.views.LogLines(), expected);
    const int reads = w.screen.reads;
    w.rig.loop.RunFor(1000);
    EXPECT_EQ(w.screen.reads, reads) << "no look after the stop";
  }
}

// ---- pictures ----

struct PictureCase {
  const char* name;
  PixelRect screen;
  std::optional<PixelRect> region;
  ScreenPoint paintedAt;  // the picture's top left corner on the screen
  bool moveTo;
  std::optional<ScreenPoint> cursor;  // where the wait puts it
};

const PictureCase kPictureCases[] = {
    {"in a region: frame place plus the region's corner", {0, 0, 1920, 1080}, PixelRect{100, 50, 800, 600},
     {500, 300}, true, ScreenPoint{524, 324}},
    {"the whole screen left of and above the primary monitor", {-1280, -200, 3200, 1280}, std::nullopt,
     {-1000, -150}, true, ScreenPoint{-976, -126}},
    {"a region partly off the screen", {0, 0, 1920, 1080}, PixelRect{-100, -100, 400, 400}, {0, 0}, true,
     ScreenPoint{24, 24}},
    {"in the region's bottom right corner", {0, 0, 1920, 1080}, PixelRect{100, 50, 800, 600}, {852, 602}, true,
     ScreenPoint{876, 626}},
    {"found without moving the cursor", {0, 0, 1920, 1080}, PixelRect{100, 50, 800, 600}, {500, 300}, false,
     std::nullopt},
};

WaitSpec PictureWait(const std::optional<PixelRect>& region, bool moveTo) {
  WaitSpec w;
  w.kind = WaitKind::Image;
  w.region = region;
  if (region) {
    w.x = region->x;
    w.y = region->y;
  }
  w.imageWidth = 48;
  w.imageHeight = 48;
  w.moveTo = moveTo;
  w.timeoutMs = 5000;
  return w;
}

TEST(WaitPictures, AFoundPictureMovesTheCursorToTheCentreOfTheFirstMatch) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.name);
    WaitRig w(c.screen);
    w.rig.input.cursor = {5, 5};
    // The picture comes just before the look at 70 ms; a second copy lower down and further left
    // is later in reading order.
    w.rig.loop.At(65, [&w, &c] {
      w.screen.Paint(c.paintedAt.x, c.paintedAt.y, w.picture);
      w.screen.Paint(c.paintedAt.x - 60, c.paintedAt.y + 1, w.picture);
    });
    w.rig.Rows().Wait(PictureWait(c.region, c.moveTo)).Click("左键", "单击");
    w.PlayOnce();
    EXPECT_EQ(w.rig.views.LogLines(), (Lines{Met(70), Line(texts::kDidMouse), CountLine(1)}));
    if (c.cursor) {
      EXPECT_EQ(w.rig.input.calls, (Calls{"move " + std::to_string(c.cursor->x) + "," + std::to_string(c.cursor->y),
                                          "mouse L+ L-"}));
    } else {
      EXPECT_EQ(w.rig.input.calls, (Calls{"mouse L+ L-"}));
    }
    EXPECT_EQ(w.pictureFetches, 1) << "the picture is read and decoded once for all the looks";
  }
}

TEST(WaitPictures, ThePictureIsDecodedOncePerPassAndAGonePictureMovesNothing) {
  WaitRig w;
  w.screen.Paint(300, 300, w.picture);
  WaitSpec gone = PictureWait(std::nullopt, true);
  gone.state = WaitState::Gone;
  gone.onTimeout = WaitTimeout::Skip;
  w.rig.loop.At(555, [&w] { w.screen.Fill(kGrey); });
  w.rig.Rows().Wait(gone);
  w.rig.Counted("3");
  w.rig.F3();
  EXPECT_EQ(w.rig.views.LogLines(), (Lines{Met(560), CountLine(1), Met(0), CountLine(2), Met(0), CountLine(3)}));
  EXPECT_TRUE(w.rig.input.calls.empty());
  EXPECT_EQ(w.pictureFetches, 3);
}

TEST(WaitPictures, APictureThatDoesNotReadIsNeverFound) {
  WaitRig w;
  w.screen.Paint(300, 300, w.picture);
  w.rig.pass.SetWaitPictures([](int) { return std::vector<uint8_t>{0x89, 'P', 'N', 'G'}; });
  WaitSpec wait = PictureWait(std::nullopt, true);
  wait.timeoutMs = 100;
  wait.onTimeout = WaitTimeout::Skip;
  w.rig.Rows().Wait(wait);
  w.PlayOnce();
  EXPECT_EQ(w.rig.views.LogLines(), (Lines{RanOutSkip(100), CountLine(1)}));
  EXPECT_EQ(w.screen.reads, 0) << "nothing to look for";
}

// The run's own move to the picture is where the mouse watch expects the cursor from then on.
TEST(WaitPictures, TheMoveToThePictureDoesNotTripTheMouseMoveStop) {
  WaitRig w;
  w.rig.state.options.stopOnMouseMove = true;
  w.rig.input.cursor = {0, 0};
  w.rig.loop.At(195, [&w] { w.screen.Paint(1500, 900, w.picture); });
  w.rig.Rows().Wait(PictureWait(std::nullopt, true)).Delay("1000").Click("左键", "单击");
  w.PlayOnce();
  EXPECT_EQ(w.rig.input.calls, (Calls{"move 1524,924", "mouse L+ L-"}));
  EXPECT_EQ(w.rig.views.LogLines(),
            (Lines{Met(200), Line(texts::kDidDelay), Line(texts::kDidMouse), CountLine(1)}));
}

// ---- windows ----

struct WindowCase {
  const char* name;
  WaitState state;
  const char* title;
  bool shownAtStart;
  std::string line;
};

// The window shows just before 500, comes to the front just before 800 and closes just before 1200:
// each is seen at the look at that time.
const WindowCase kWindowCases[] = {
    {"出现: any title", WaitState::Appears, "", false, Met(500)},
    {"出现: a part of the title in another case", WaitState::Appears, "无标题 - 记事本", false, Met(500)},
    {"出现: a title the window does not have", WaitState::Appears, "写字板", false, RanOutSkip(2000)},
    {"激活", WaitState::Active, "记事本", false, Met(800)},
    {"消失", WaitState::Gone, "", true, Met(1200)},
    {"消失: gone at once when not there", WaitState::Gone, "", false, Met(0)},
};

TEST(WaitWindows, EachStateIsMetWhenTheWindowGetsThere) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    FakeWindowSystem& windows = w.rig.windows;
    windows.processes = std::vector<ProcessEntry>{{4, "explorer.exe"}, {10, "Notepad.exe"}};
    windows.windows = {FakeWindow{1, 4, true, true, {}}, FakeWindow{2, 10, c.shownAtStart, true, {}}};
    windows.titles = {{1, "桌面"}, {2, "无标题 - 记事本"}};
    windows.foreground = 1;
    w.rig.loop.At(495, [&windows] { windows.windows[1].visible = true; });
    w.rig.loop.At(795, [&windows] { windows.foreground = 2; });
    w.rig.loop.At(1195, [&windows] { windows.windows[1].exists = false; });
    WaitSpec wait;
    wait.kind = WaitKind::Window;
    wait.process = "notepad.exe";
    wait.title = c.title;
    wait.state = c.state;
    wait.timeoutMs = 2000;
    wait.onTimeout = WaitTimeout::Skip;
    w.rig.Rows().Wait(wait);
    w.PlayOnce();
    EXPECT_EQ(w.rig.views.LogLines(), (Lines{c.line, CountLine(1)}));
  }
}

// ---- the looking rate ----

struct RateCase {
  const char* name;
  WaitKind kind;
  int64_t lookCostMs;  // what one look costs on the virtual clock
  double maxShare;     // of the time spent looking
  int minLooks;        // in the 10 s the wait lasts: it never looks more slowly than the share allows
};

const RateCase kRateCases[] = {
    {"a cheap colour look", WaitKind::Color, 0, 0.05, 1000},
    {"a colour look of 1 ms", WaitKind::Color, 1, 0.05, 500},
    {"a slow colour look", WaitKind::Color, 7, 0.05, 71},
    {"a picture in 800x600 at 6 ms", WaitKind::Image, 6, 0.10, 166},
    {"a costly picture look at 40 ms", WaitKind::Image, 40, 0.10, 25},
};

TEST(WaitRate, LooksAtLeastEveryGapAndSpendsNoMoreThanItsShareOfTheTime) {
  for (const RateCase& c : kRateCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    w.screen.onRead = [&w, &c](int64_t) { w.rig.loop.Spend(c.lookCostMs); };
    WaitSpec wait = c.kind == WaitKind::Color ? ColorWait(WaitState::Appears, 10000, WaitTimeout::Skip)
                                              : PictureWait(PixelRect{0, 0, 800, 600}, false);
    wait.timeoutMs = 10000;
    wait.onTimeout = WaitTimeout::Skip;
    w.rig.Rows().Wait(wait);
    w.PlayOnce();
    EXPECT_EQ(w.rig.views.LogLines().front(), RanOutSkip(10000 + c.lookCostMs));
    // Time spent looking, within one look (the first comes at once, the last at the limit).
    const int64_t looking = static_cast<int64_t>(w.screen.reads) * c.lookCostMs;
    EXPECT_LE(static_cast<double>(looking), c.maxShare * 10000 + 2 * static_cast<double>(c.lookCostMs));
    EXPECT_GE(w.screen.reads, c.minLooks);
  }
}

// Where the system tells the thread's processor time, a look costs that share of its wall time: a
// look that mostly waits for the X server is not paced as if it used the processor all along.
struct CpuRateCase {
  const char* name;
  int64_t lookWallMs, lookCpuUs;
  bool coarseClock;  // the clock counts in steps of 10 ms, as under wine
  int minLooks;      // in the 10 s the wait lasts
};

const CpuRateCase kCpuRateCases[] = {
    {"a look that mostly waits", 8, 400, false, 500},
    {"the same on a clock of 10 ms steps", 8, 400, true, 500},
    {"a look that works half the time", 8, 4000, false, 110},
    {"the same on a clock of 10 ms steps", 8, 4000, true, 110},
};

TEST(WaitRate, WhereTheProcessorTimeIsToldALookCostsItsShareOfTheWallTime) {
  for (const CpuRateCase& c : kCpuRateCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    int64_t cpuUs = 0;
    w.rig.loop.threadCpuUs = 0;
    w.screen.onRead = [&](int64_t) {
      w.rig.loop.Spend(c.lookWallMs);
      cpuUs += c.lookCpuUs;
      w.rig.loop.threadCpuUs = c.coarseClock ? cpuUs / 10000 * 10000 : cpuUs;
    };
    w.rig.Rows().Wait(ColorWait(WaitState::Appears, 10000, WaitTimeout::Skip));
    w.PlayOnce();
    EXPECT_GE(w.screen.reads, c.minLooks);
    // At most 5 % of the time on the processor, within a look and the first readings' coarseness.
    EXPECT_LE(cpuUs, 500'000 + 2 * c.lookCpuUs + (c.coarseClock ? 10'000 : 0));
    // A reading may be costly (under wine a call to its server): not one per look.
    EXPECT_LE(w.rig.loop.cpuReadings, 10000 / LookPace::kCpuReadingMs + 1);
  }
}

TEST(WaitRate, AClockThatRunsBackIsLeftForTheWallTime) {
  WaitRig w;
  int64_t cpuUs = 1'000'000;
  w.rig.loop.threadCpuUs = cpuUs;
  // 8 ms a look, 0.4 ms of it said to be on the processor, until the clock jumps back.
  w.screen.onRead = [&](int64_t) {
    w.rig.loop.Spend(8);
    cpuUs = w.rig.loop.NowMs() < 1000 ? cpuUs + 400 : 0;
    w.rig.loop.threadCpuUs = cpuUs;
  };
  w.rig.Rows().Wait(ColorWait(WaitState::Appears, 10000, WaitTimeout::Skip));
  w.PlayOnce();
  // From the second second on, 8 ms of looking and 152 ms apart (the wall time's rule).
  EXPECT_LE(w.screen.reads, 1000 / 18 + 9000 / 160 + 2);
}

// A look held up while the screen changes (under wine the X server is busy painting the change)
// mostly waits: the gap after it follows what looks cost on average, not 19 times that one, or the
// change would go unseen for tens of ms. Looks of 1 ms wall, a fifth of it on the processor (as
// under wine), on an exact clock and on one of 10 ms steps.
TEST(WaitRate, ALookHeldUpWhileTheScreenChangesDoesNotPutOffTheNext) {
  for (const bool coarse : {false, true}) {
    SCOPED_TRACE(coarse ? "a clock of 10 ms steps" : "an exact clock");
    WaitRig w;
    int64_t cpuUs = 0;
    w.rig.loop.threadCpuUs = 0;
    w.screen.onRead = [&](int64_t) {
      const int64_t now = w.rig.loop.NowMs();
      w.rig.loop.Spend(now >= 2985 && now < 3000 ? 16 : 1);  // looks start 11 ms apart: one is held
      cpuUs += 200;
      w.rig.loop.threadCpuUs = coarse ? cpuUs / 10000 * 10000 : cpuUs;
    };
    w.PaintAt(3000, 100, 200, kRed);
    w.rig.Rows().Wait(ColorWait(WaitState::Appears, 10000, WaitTimeout::Skip));
    w.PlayOnce();
    const Lines log = w.rig.views.LogLines();
    ASSERT_FALSE(log.empty());
    const std::string& met = log.front();
    ASSERT_EQ(met.rfind(texts::kWaitMetPrefix, 0), 0u) << met;
    // Seen by the look after the held one, about 11 ms after it ended (a gap of 19 times the held
    // look's share would be 61 ms).
    const int64_t tookMs = std::stoll(met.substr(std::string(texts::kWaitMetPrefix).size()));
    EXPECT_LE(tookMs, 3035) << met;
  }
}

// A picture wait over a large region reads one row in a picture's height between thorough looks:
// a picture that shows crosses one of those rows, and the band around the change is searched.
struct SparseCase {
  const char* name;
  int32_t firstRows, lastRows;  // the picture's rows painted at 3000 ms
  int32_t laterRows;            // and its other rows at 3500 ms (0: none)
  int64_t metFrom, metBy;       // the wait is met in this span
};

const SparseCase kSparseCases[] = {
    // Region 800x600 at 0,0; picture 48x48 at 400,300: of the rows 47, 95, ... it crosses 335.
    {"shown at once: the next sparse look finds it", 0, 48, 0, 3000, 3025},
    // Its rows 24..47 cross row 335, its rows 0..23 none: the second change is seen by the next
    // thorough look, at most 35 thorough looks' cost (350 ms) later.
    {"completed between the sparse rows: a thorough look finds it", 24, 48, 24, 3500, 3860},
};

TEST(WaitPictures, BetweenThoroughLooksARowInAPictureHeightIsReadAndAChangeSearchedAround) {
  for (const SparseCase& c : kSparseCases) {
    SCOPED_TRACE(c.name);
    WaitRig w;
    w.rig.input.cursor = {5, 5};
    // A capture costs 1 ms per 48,000 pixels: 10 ms for the region, nothing for a row or a band.
    w.screen.onRead = [&w](int64_t pixels) { w.rig.loop.Spend(pixels / 48000); };
    const auto paintRows = [&w](int32_t from, int32_t to) {
      Image part(w.picture.width, to - from);
      for (int y = from; y < to; ++y)
        for (int x = 0; x < w.picture.width; ++x) part.At(x, y - from) = w.picture.At(x, y);
      w.screen.Paint(400, 300 + from, part);
    };
    w.rig.loop.At(3000, [&] { paintRows(c.firstRows, c.lastRows); });
    if (c.laterRows > 0) w.rig.loop.At(3500, [&] { paintRows(0, c.laterRows); });
    w.rig.Rows().Wait(PictureWait(PixelRect{0, 0, 800, 600}, true));
    w.PlayOnce();
    const int64_t reads = w.screen.reads, pixels = w.screen.pixelsRead;
    ASSERT_FALSE(w.rig.views.LogLines().empty());
    const std::string line = w.rig.views.LogLines().front();
    const std::string prefix = texts::kWaitMetPrefix;
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int64_t metAt = std::stoll(line.substr(prefix.size()));
    EXPECT_GE(metAt, c.metFrom);
    EXPECT_LE(metAt, c.metBy);
    EXPECT_EQ(w.rig.input.calls, (Calls{"move 424,324"}));
    // Far fewer pixels than a thorough look at each of those looks.
    EXPECT_LT(pixels, reads * 800 * 600 / 4);
  }
}

// Where every read costs the same whatever its size, a sparse look saves nothing: after one, the
// wait looks thoroughly alone, as often as a thorough look's cost allows.
TEST(WaitPictures, SparseLooksThatSaveNothingStop) {
  WaitRig w;
  int sparse = 0;
  w.screen.onRead = [&](int64_t pixels) {
    w.rig.loop.Spend(10);
    if (pixels < 800 * 600) ++sparse;
  };
  WaitSpec wait = PictureWait(PixelRect{0, 0, 800, 600}, false);
  wait.onTimeout = WaitTimeout::Skip;
  w.rig.Rows().Wait(wait);
  w.PlayOnce();
  EXPECT_EQ(sparse, 1);
  EXPECT_GE(w.screen.reads, 5000 / 100);
}

}  // namespace
}  // namespace xs::testing
