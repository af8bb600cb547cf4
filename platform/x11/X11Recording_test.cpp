// The recording side of the X11 adapters: the RECORD stream's bytes read into hook events (a
// table, no display needed), the key codes of keysyms, and the hooks against a real X server
// (Xvfb) with input sent through XTEST from another connection. Skipped without a display.
// gtest and the core first: Xlib's macros (None, Bool, Status) would break their names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI.h>
#include <X11/extensions/XIproto.h>
#include <X11/extensions/XTest.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include "SignalPipe.h"
#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11HotKeys.h"
#include "X11InputHooks.h"
#include "X11Keys.h"
#include "X11RecordStream.h"

namespace xs::x11 {
namespace {

// ---- The stream, byte for byte ----

constexpr int kXiBase = 66;  // any base: the stream is told it
constexpr int kXTestPointer = 4, kRealMouse = 6;

struct Raw {
  unsigned char bytes[32];
};

Raw Core(int type, unsigned detail, int x, int y, uint32_t time, unsigned state = 0) {
  xEvent e{};
  e.u.u.type = static_cast<BYTE>(type);
  e.u.u.detail = static_cast<BYTE>(detail);
  e.u.keyButtonPointer.time = time;
  e.u.keyButtonPointer.rootX = static_cast<INT16>(x);
  e.u.keyButtonPointer.rootY = static_cast<INT16>(y);
  e.u.keyButtonPointer.state = static_cast<KeyButMask>(state);
  Raw r;
  std::memcpy(r.bytes, &e, sizeof r.bytes);
  return r;
}

// XInput's device event that comes before a core event of `coreType` from `device`.
Raw Device(int coreType, int device, bool more = false) {
  deviceKeyButtonPointer d{};
  d.type = static_cast<BYTE>(kXiBase + XI_DeviceKeyPress + (coreType - KeyPress));
  d.deviceid = static_cast<CARD8>(device | (more ? MORE_EVENTS : 0));
  Raw r;
  std::memcpy(r.bytes, &d, sizeof r.bytes);
  return r;
}

// Keycode 38 is "a" with "A" above, 50 Shift_L, 79 the keypad's 7 (KP_Home, KP_7 with NumLock);
// state bit Mod2 is NumLock.
KeySym TestKeysym(unsigned keycode, unsigned state) {
  switch (keycode) {
    case 38: return XK_a;
    case 50: return XK_Shift_L;
    case 79: return (state & Mod2Mask) && !(state & ShiftMask) ? XK_KP_7 : XK_KP_Home;
    case 121: return XF86XK_AudioMute;  // no key code
    default: return NoSymbol;
  }
}

std::string Text(const std::optional<HookEvent>& e) {
  if (!e) return "-";
  const char* kinds[] = {"down", "up", "move", "wheel", "keydown", "keyup", "tick"};
  std::string s = kinds[static_cast<int>(e->type)];
  s += " t=" + std::to_string(e->timeMs);
  if (e->injected) s += " injected";
  switch (e->type) {
    case HookEventType::ButtonDown:
    case HookEventType::ButtonUp:
      s += " b=" + std::to_string(static_cast<int>(e->button));
      [[fallthrough]];
    case HookEventType::Move:
      s += " at " + std::to_string(e->point.x) + "," + std::to_string(e->point.y);
      break;
    case HookEventType::Wheel:
      s += " delta=" + std::to_string(e->wheelDelta) + " at " + std::to_string(e->point.x) + "," +
           std::to_string(e->point.y);
      break;
    case HookEventType::KeyDown:
    case HookEventType::KeyUp:
      s += " vk=" + std::to_string(e->virtualKey);
      break;
    default:
      break;
  }
  return s;
}

struct StreamCase {
  const char* name;
  std::vector<Raw> events;  // fed in order; the last one's result is checked
  const char* want;
};

class RecordStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(RecordStreamTest, EachKindOfEventBecomesTheHookEventTheCoreExpects) {
  RecordStream stream(kXiBase, TestKeysym, [](int device) { return device == kXTestPointer; });
  std::optional<HookEvent> last;
  for (const Raw& r : GetParam().events) last = stream.Read(r.bytes, false);
  EXPECT_EQ(Text(last), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordStreamTest,
    ::testing::Values(
        StreamCase{"LeftPress", {Core(ButtonPress, 1, 120, 130, 5000)}, "down t=5000 b=1 at 120,130"},
        StreamCase{"MiddleRelease", {Core(ButtonRelease, 2, 1, 2, 7)}, "up t=7 b=3 at 1,2"},
        StreamCase{"RightPress", {Core(ButtonPress, 3, -5, 2000, 4294967295u)}, "down t=4294967295 b=2 at -5,2000"},
        StreamCase{"WheelAway", {Core(ButtonPress, 4, 50, 60, 9)}, "wheel t=9 delta=120 at 50,60"},
        StreamCase{"WheelTowards", {Core(ButtonPress, 5, 50, 60, 9)}, "wheel t=9 delta=-120 at 50,60"},
        StreamCase{"WheelButtonRelease", {Core(ButtonRelease, 4, 50, 60, 9)}, "-"},
        StreamCase{"SidewaysScroll", {Core(ButtonPress, 6, 50, 60, 9)}, "-"},
        StreamCase{"BackButton", {Core(ButtonPress, 8, 50, 60, 9)}, "-"},
        StreamCase{"Motion", {Core(MotionNotify, 0, 640, 512, 11)}, "move t=11 at 640,512"},
        StreamCase{"KeyA", {Core(KeyPress, 38, 0, 0, 12)}, "keydown t=12 vk=65"},
        StreamCase{"KeyAWithShiftIsStillA", {Core(KeyRelease, 38, 0, 0, 13, ShiftMask)}, "keyup t=13 vk=65"},
        StreamCase{"ShiftIsTheLeftShift", {Core(KeyPress, 50, 0, 0, 14)}, "keydown t=14 vk=160"},
        StreamCase{"KeypadWithoutNumLockIsHome", {Core(KeyPress, 79, 0, 0, 15)}, "keydown t=15 vk=36"},
        StreamCase{"KeypadWithNumLockIsNumpad7", {Core(KeyPress, 79, 0, 0, 15, Mod2Mask)}, "keydown t=15 vk=103"},
        StreamCase{"KeyWithNoCode", {Core(KeyPress, 121, 0, 0, 16)}, "-"},
        StreamCase{"FromTheXTestDevice",
                   {Device(ButtonPress, kXTestPointer), Core(ButtonPress, 1, 3, 4, 17)},
                   "down t=17 injected b=1 at 3,4"},
        StreamCase{"FromTheXTestDeviceWithValuatorsFollowing",
                   {Device(MotionNotify, kXTestPointer, true), Core(MotionNotify, 0, 3, 4, 17)},
                   "move t=17 injected at 3,4"},
        StreamCase{"FromARealMouse", {Device(ButtonPress, kRealMouse), Core(ButtonPress, 1, 3, 4, 18)},
                   "down t=18 b=1 at 3,4"},
        // The master's own device event after the core event names no source for the next one.
        StreamCase{"TheSourceCountsOnlyForTheNextEventOfItsKind",
                   {Device(ButtonPress, kXTestPointer), Core(MotionNotify, 0, 3, 4, 19)},
                   "move t=19 at 3,4"},
        StreamCase{"TheSourceIsUsedOnce",
                   {Device(ButtonPress, kXTestPointer), Core(ButtonPress, 1, 3, 4, 20), Core(ButtonPress, 1, 3, 4, 21)},
                   "down t=21 b=1 at 3,4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordStream, AnEventInTheOtherByteOrderIsReadTheSame) {
  RecordStream stream(kXiBase, TestKeysym, nullptr);
  Raw r = Core(ButtonPress, 1, 0, 0, 0);
  // time 0x01020304, root 300,-2, as a server of the other byte order writes them.
  const unsigned char time[] = {1, 2, 3, 4}, x[] = {0x01, 0x2C}, y[] = {0xFF, 0xFE};
  std::memcpy(r.bytes + 4, time, 4);
  std::memcpy(r.bytes + 20, x, 2);
  std::memcpy(r.bytes + 22, y, 2);
  EXPECT_EQ(Text(stream.Read(r.bytes, true)), "down t=16909060 b=1 at 300,-2");
}

TEST(RecordStream, WithoutXInputEveryEventIsTheUsers) {
  RecordStream stream(-1, TestKeysym, [](int) { return true; });
  EXPECT_EQ(Text(stream.Read(Core(KeyPress, 38, 0, 0, 1).bytes, false)), "keydown t=1 vk=65");
}

TEST(X11Keys, EveryKeyThePlayerSendsIsRecordedAsACodeThatPlaysBackTheSameKeysym) {
  for (int vk = 1; vk < 256; ++vk) {
    const KeySym sym = KeySymOfVirtualKey(static_cast<uint8_t>(vk));
    if (sym == NoSymbol) continue;
    const uint8_t back = VirtualKeyOfKeySym(sym);
    EXPECT_NE(back, 0) << "virtual key " << vk;
    EXPECT_EQ(KeySymOfVirtualKey(back), sym) << "virtual key " << vk << " came back as " << int(back);
  }
  EXPECT_EQ(VirtualKeyOfKeySym(XK_A), 65) << "a capital letter is its key";
  EXPECT_EQ(VirtualKeyOfKeySym(XK_Control_R), 163);
  EXPECT_EQ(VirtualKeyOfKeySym(XK_ISO_Level3_Shift), 165) << "AltGr as the right Alt";
  EXPECT_EQ(VirtualKeyOfKeySym(XK_KP_Enter), 13);
  EXPECT_EQ(VirtualKeyOfKeySym(XK_ISO_Left_Tab), 9) << "Shift+Tab's keysym is Tab's key";
  EXPECT_EQ(VirtualKeyOfKeySym(XF86XK_AudioMute), 0);
  EXPECT_EQ(VirtualKeyOfKeySym(NoSymbol), 0);
}

// ---- The hooks on a real server ----

class X11HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string error;
    connection = X11Connection::Open(error);
    ASSERT_TRUE(connection) << error;
    hotKeys.emplace(*connection);
    loop.emplace(*connection, *hotKeys, signals);
    hooks.emplace(*connection, *loop);
    sender = XOpenDisplay(nullptr);
    ASSERT_NE(sender, nullptr);
  }
  void TearDown() override {
    hooks.reset();
    loop.reset();
    hotKeys.reset();
    if (sender) XCloseDisplay(sender);
  }
  bool Install() {
    return hooks->Install([this](const HookEvent& e) {
      if (e.type == HookEventType::Tick) {
        ++ticks;
        lastTick = e.timeMs;
      } else {
        events.push_back(e);
      }
    });
  }
  // Dispatches until `count` events came (at most 10 s).
  void WaitForEvents(size_t count) {
    const int64_t deadline = loop->NowMs() + 10000;
    while (events.size() < count && loop->NowMs() < deadline)
      loop->WaitUntil(loop->NowMs() + 50, [&] { return events.size() >= count; });
  }
  std::vector<std::string> Texts(bool withTimes = false) {
    std::vector<std::string> out;
    for (const HookEvent& e : events) {
      std::string t = Text(e);
      if (!withTimes) t.erase(t.find(" t="), t.find(' ', t.find(" t=") + 1) - t.find(" t="));
      out.push_back(t);
    }
    return out;
  }
  void Key(KeySym sym, bool down) { XTestFakeKeyEvent(sender, XKeysymToKeycode(sender, sym), down, CurrentTime); }

  SignalPipe signals;
  std::unique_ptr<X11Connection> connection;
  std::optional<X11HotKeys> hotKeys;
  std::optional<X11EventLoop> loop;
  std::optional<X11InputHooks> hooks;
  Display* sender = nullptr;
  std::vector<HookEvent> events;
  int ticks = 0;
  uint32_t lastTick = 0;
};

TEST_F(X11HooksTest, XTestInputArrivesAsInjectedHookEventsWithTheServersTimes) {
  ASSERT_TRUE(X11InputHooks::HasRecord(connection->Dpy()));
  ASSERT_TRUE(Install());
  EXPECT_TRUE(hooks->Installed());
  XTestFakeMotionEvent(sender, -1, 120, 130, CurrentTime);
  XTestFakeButtonEvent(sender, 1, True, CurrentTime);
  XTestFakeButtonEvent(sender, 1, False, CurrentTime);
  XTestFakeButtonEvent(sender, 4, True, CurrentTime);
  XTestFakeButtonEvent(sender, 4, False, CurrentTime);
  XTestFakeButtonEvent(sender, 3, True, CurrentTime);
  XTestFakeButtonEvent(sender, 3, False, CurrentTime);
  Key(XK_Shift_L, true);
  Key(XK_a, true);
  Key(XK_a, false);
  Key(XK_Shift_L, false);
  Key(XK_F2, true);
  Key(XK_F2, false);
  XSync(sender, False);
  WaitForEvents(12);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "move injected at 120,130", "down injected b=1 at 120,130", "up injected b=1 at 120,130",
                         "wheel injected delta=120 at 120,130", "down injected b=2 at 120,130",
                         "up injected b=2 at 120,130", "keydown injected vk=160", "keydown injected vk=65",
                         "keyup injected vk=65", "keyup injected vk=160", "keydown injected vk=113",
                         "keyup injected vk=113"}));
  // The stamps are the server's: in order, and on the clock NowMs reads.
  for (size_t i = 1; i < events.size(); ++i)
    EXPECT_LE(static_cast<int32_t>(events[i - 1].timeMs - events[i].timeMs), 0) << "event " << i;
  const int32_t behind = static_cast<int32_t>(hooks->NowMs() - events.back().timeMs);
  EXPECT_GE(behind, -5) << "the hooks' clock is the events' clock";
  EXPECT_LT(behind, 60'000);
  hooks->Remove();
  EXPECT_FALSE(hooks->Installed());
}

TEST_F(X11HooksTest, WhatTheServerRecordedBeforeRemoveStillArrivesAndNothingAfter) {
  ASSERT_TRUE(Install());
  Key(XK_b, true);
  Key(XK_b, false);
  XSync(sender, False);
  hooks->Remove();  // no dispatch in between: the stream is read to its end here
  EXPECT_EQ(Texts(), (std::vector<std::string>{"keydown injected vk=66", "keyup injected vk=66"}));
  Key(XK_c, true);
  Key(XK_c, false);
  XSync(sender, False);
  loop->WaitUntil(loop->NowMs() + 100, nullptr);
  EXPECT_EQ(events.size(), 2u);
  ASSERT_TRUE(Install()) << "a second recording";
  hooks->Remove();
}

TEST_F(X11HooksTest, TicksComeWhileInstalledOnTheEventsClock) {
  ASSERT_TRUE(Install());
  const int64_t deadline = loop->NowMs() + 10000;
  while (ticks < 2 && loop->NowMs() < deadline) loop->WaitUntil(loop->NowMs() + 50, [&] { return ticks >= 2; });
  EXPECT_GE(ticks, 2);
  const int32_t apart = static_cast<int32_t>(hooks->NowMs() - lastTick);
  EXPECT_GE(apart, 0);
  EXPECT_LT(apart, 60'000);
  hooks->Remove();
  const int before = ticks;
  loop->WaitUntil(loop->NowMs() + 120, nullptr);
  EXPECT_EQ(ticks, before) << "no tick once removed";
}

TEST_F(X11HooksTest, ASecondInstallIsRefused) {
  ASSERT_TRUE(Install());
  EXPECT_FALSE(hooks->Install([](const HookEvent&) {}));
  hooks->Remove();
  hooks->Remove();  // nothing the second time
}

}  // namespace
}  // namespace xs::x11
