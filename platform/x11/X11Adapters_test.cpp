// The X11 adapters against a real X server (Xvfb): what a window of another client receives from
// the input backend, the hot key grab, the event loop's waits, and the window system. Skipped
// without a display.
// gtest and the core first: Xlib's macros (None, Bool, Status) would break their names.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeSystem.h"
#include "player/Texts.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "SignalPipe.h"
#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11HotKeys.h"
#include "X11InputBackend.h"
#include "X11Keys.h"
#include "X11WindowSystem.h"

namespace xs::x11 {
namespace {

// Every display of this test may be used from two threads (a receiver reads on its own).
const Status kThreads = XInitThreads();
// Xlib's XKB lookups refresh a client's keymap only in part after a MappingNotify and now and then
// read a spare keycode bound a moment ago as NoSymbol; the receiver reads keys through the core
// keymap, as the server has it when the event comes. Read by Xlib at the first display opened.
const bool kCoreKeymap = setenv("XKB_DISABLE", "1", 1) == 0;

// A window of a second client: focused, it receives what the backend sends. It reads its events
// on a thread of its own as they come, with the mapping of the moment (MappingNotify handled in
// order), as a program does; a reader that looked only after the send returned would read keys
// on spare keycodes after they were unbound.
class Receiver {
 public:
  Receiver(int x = 50, int y = 60, unsigned w = 300, unsigned h = 200) {
    EXPECT_TRUE(kThreads);
    EXPECT_TRUE(kCoreKeymap);
    display = XOpenDisplay(nullptr);
    root = DefaultRootWindow(display);
    window = XCreateSimpleWindow(display, root, x, y, w, h, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                      StructureNotifyMask | FocusChangeMask);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    stopAtom_ = XInternAtom(display, "XS_TEST_STOP", False);
    markAtom_ = XInternAtom(display, "XS_TEST_MARK", False);
    reader_ = std::thread([this] { Read(); });
    XMapWindow(display, window);
    XFlush(display);
    WaitFor(MapNotify);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
    WaitFor(FocusIn);
  }
  ~Receiver() {
    XEvent stop{};
    stop.xclient.type = ClientMessage;
    stop.xclient.window = window;
    stop.xclient.message_type = stopAtom_;
    stop.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &stop);
    XFlush(display);
    reader_.join();
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }

  // Waits for the next event of a type not waited for before. The limit only ends a wait for
  // something that never comes; a loaded machine may take seconds.
  void WaitFor(int type) {
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t seen = waited_[type];
    if (!changed_.wait_for(lock, kEventLimit, [&] { return counts_[type] > seen; }))
      ADD_FAILURE() << "no event of type " << type;
    waited_[type] = counts_[type];
  }

  // The key and button events that came since the last call: "+a" / "-a" for keys (the keysym
  // the modifiers make), "+B1" / "-B1" for buttons. A mark sent to the window after the sender's
  // requests (each send ends with a round trip) comes after their events: once the reader has it,
  // every event they made has been read, however slow the machine.
  std::vector<std::string> Events() {
    XEvent mark{};
    mark.xclient.type = ClientMessage;
    mark.xclient.window = window;
    mark.xclient.message_type = markAtom_;
    mark.xclient.format = 32;
    std::unique_lock<std::mutex> lock(mutex_);
    const size_t marksBefore = marks_;
    XSendEvent(display, window, False, NoEventMask, &mark);
    XFlush(display);
    if (!changed_.wait_for(lock, kEventLimit, [&] { return marks_ > marksBefore; })) ADD_FAILURE() << "the mark never came";
    return std::exchange(events_, {});
  }

  Display* display;
  Window root;
  Window window;
  unsigned lastState = 0;
  std::pair<int, int> lastPoint{0, 0};

 private:
  void Read() {
    for (;;) {
      XEvent e;
      XNextEvent(display, &e);
      std::lock_guard<std::mutex> lock(mutex_);
      ++counts_[e.type];
      switch (e.type) {
        case ClientMessage:
          if (e.xclient.message_type == stopAtom_) return;
          if (e.xclient.message_type == markAtom_) ++marks_;
          break;
        case MappingNotify:
          XRefreshKeyboardMapping(&e.xmapping);
          break;
        case KeyPress:
        case KeyRelease: {
          char buf[16];
          KeySym sym = NoSymbol;
          XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
          const char* name = XKeysymToString(sym);
          events_.push_back(std::string(e.type == KeyPress ? "+" : "-") + (name ? name : "?"));
          if (e.type == KeyPress) lastState = e.xkey.state;
          break;
        }
        case ButtonPress:
        case ButtonRelease:
          events_.push_back(std::string(e.type == ButtonPress ? "+B" : "-B") + std::to_string(e.xbutton.button));
          lastPoint = {e.xbutton.x_root, e.xbutton.y_root};
          break;
        default:
          break;
      }
      changed_.notify_all();
    }
  }

  static constexpr std::chrono::seconds kEventLimit{20};
  Atom stopAtom_ = 0;
  Atom markAtom_ = 0;
  size_t marks_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, size_t> counts_, waited_;
  std::vector<std::string> events_;
};

bool AnythingHeld(Display* d) {
  char keys[32];
  XQueryKeymap(d, keys);
  for (const char k : keys)
    if (k != 0) return true;
  Window r, c;
  int rx, ry, wx, wy;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &r, &c, &rx, &ry, &wx, &wy, &mask);
  return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

std::vector<KeySym> WholeKeymap(Display* d) {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  std::vector<KeySym> out(map, map + (max - min + 1) * per);
  XFree(map);
  return out;
}

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string error;
    connection = X11Connection::Open(error);
    ASSERT_TRUE(connection) << error;
  }
  std::unique_ptr<X11Connection> connection;
};

// ---- Input ----

struct KeyCase {
  uint8_t vk;
  const char* keysym;  // as XKeysymToString names it
};

TEST_F(X11Test, EveryKeyCodeOfTheEditorsArrivesAsItsKeysym) {
  std::vector<KeyCase> cases = {
      {65, "a"}, {90, "z"}, {48, "0"}, {57, "9"}, {13, "Return"}, {27, "Escape"}, {32, "space"}, {9, "Tab"},
      {8, "BackSpace"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"}, {33, "Prior"}, {34, "Next"},
      {35, "End"}, {36, "Home"}, {45, "Insert"}, {46, "Delete"}, {106, "KP_Multiply"}, {107, "KP_Add"},
      {109, "KP_Subtract"}, {111, "KP_Divide"}, {186, "semicolon"}, {187, "equal"}, {188, "comma"},
      {189, "minus"}, {190, "period"}, {191, "slash"}, {192, "grave"}, {219, "bracketleft"}, {220, "backslash"},
      {221, "bracketright"}, {222, "apostrophe"}, {16, "Shift_L"}, {17, "Control_L"}, {18, "Alt_L"},
      {160, "Shift_L"}, {161, "Shift_R"}, {162, "Control_L"}, {163, "Control_R"}, {164, "Alt_L"}};
  for (int f = 1; f <= 24; ++f) cases.push_back({static_cast<uint8_t>(111 + f), nullptr});
  Receiver receiver;
  X11InputBackend input(*connection);
  for (const KeyCase& c : cases) {
    const std::string want = c.keysym ? c.keysym : "F" + std::to_string(c.vk - 111);
    const KeyEvent events[] = {{c.vk, true}, {c.vk, false}};
    EXPECT_EQ(input.SendKeys(events), 2u) << want;
    EXPECT_EQ(receiver.Events(), (std::vector<std::string>{"+" + want, "-" + want})) << "virtual key " << int(c.vk);
  }
  EXPECT_FALSE(AnythingHeld(receiver.display));
}

TEST_F(X11Test, AChordHoldsItsModifiersUntilTheKeyAndLeavesNothingDown) {
  Receiver receiver;
  X11InputBackend input(*connection);
  const KeyEvent chord[] = {{17, true}, {16, true}, {65, true}, {17, false}, {16, false}, {65, false}};
  EXPECT_EQ(input.SendKeys(chord), 6u);
  EXPECT_EQ(receiver.Events(),
            (std::vector<std::string>{"+Control_L", "+Shift_L", "+A", "-Control_L", "-Shift_L", "-a"}));
  EXPECT_EQ(receiver.lastState & (ControlMask | ShiftMask), ControlMask | ShiftMask);
  EXPECT_FALSE(AnythingHeld(receiver.display));
}

TEST_F(X11Test, ABatchWithAKeyThatNamesNothingSendsNothing) {
  Receiver receiver;
  X11InputBackend input(*connection);
  const KeyEvent events[] = {{17, true}, {7, true}, {17, false}, {7, false}};  // 7 is unassigned
  EXPECT_EQ(input.SendKeys(events), 0u);
  EXPECT_TRUE(receiver.Events().empty());
  // Key code 0 presses nothing, as on Windows, and is not a refusal.
  const KeyEvent zero[] = {{0, true}, {0, false}};
  EXPECT_EQ(input.SendKeys(zero), 2u);
  EXPECT_TRUE(receiver.Events().empty());
}

TEST_F(X11Test, TextArrivesCharacterForCharacterAndTheKeymapIsPutBack) {
  Receiver receiver;
  const std::vector<KeySym> before = WholeKeymap(receiver.display);
  {
    X11InputBackend input(*connection);
    // ASCII with and without Shift, Chinese, an emoji, a newline; a repeated character keeps its
    // spare keycode, and a second text reuses the bindings of the first.
    const std::u32string text = U"Hi, 你好你😀\n!";
    EXPECT_EQ(input.SendText(text), text.size());
    EXPECT_EQ(input.SendText(U"好"), 1u);
    std::vector<std::string> presses;
    for (const std::string& e : receiver.Events())
      if (e[0] == '+' && e != "+Shift_L") presses.push_back(e.substr(1));
    EXPECT_EQ(presses, (std::vector<std::string>{"H", "i", "comma", "space", "U4F60", "U597D", "U4F60", "U0001F600",
                                                 "Return", "exclam", "U597D"}));
  }
  EXPECT_EQ(WholeKeymap(receiver.display), before) << "every spare keycode is unbound when the backend goes";
  EXPECT_FALSE(AnythingHeld(receiver.display));
}

TEST_F(X11Test, ASpareBoundForOneCharacterIsNotTakenForAnotherFromAStaleKeymap) {
  Receiver receiver;
  X11InputBackend input(*connection);
  KeymapCache keymap;
  keymap.Load(receiver.display);
  // Fill every spare; the keymap is read again (as after the loop saw MappingNotify) and then
  // shows those bindings; others take the keycodes over and a character of the first text comes
  // again: the keymap read before the takeover must not be trusted for our spares.
  std::u32string first;
  for (size_t i = 0; i < keymap.Spares().size(); ++i) first += static_cast<char32_t>(0x4E00 + i);
  const std::u32string second = U"\u5000\u5001\u4E00";
  EXPECT_EQ(input.SendText(first), first.size());
  connection->KeymapChanged();
  EXPECT_EQ(input.SendText(U"\u4E01"), 1u);  // reads the keymap with the bindings in it
  EXPECT_EQ(input.SendText(second), second.size());
  const auto events = receiver.Events();
  std::vector<std::string> last;
  for (const std::string& e : events)
    if (e[0] == '+') last.push_back(e.substr(1));
  ASSERT_GE(last.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end()), (std::vector<std::string>{"U5000", "U5001", "U4E00"}));
}

TEST_F(X11Test, MoreDistinctCharactersThanSpareKeycodesGoInSeveralBatches) {
  Receiver receiver;
  X11InputBackend input(*connection);
  KeymapCache keymap;
  keymap.Load(receiver.display);
  const size_t spares = keymap.Spares().size();
  ASSERT_GT(spares, 0u);
  std::u32string text;
  for (size_t i = 0; i < spares + 3; ++i) text += static_cast<char32_t>(0x4E00 + i);
  EXPECT_EQ(input.SendText(text), text.size());
  std::vector<std::string> presses;
  for (const std::string& e : receiver.Events())
    if (e[0] == '+') presses.push_back(e.substr(1));
  ASSERT_EQ(presses.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char want[16];
    std::snprintf(want, sizeof want, "U%04X", static_cast<unsigned>(text[i]));
    EXPECT_EQ(presses[i], want) << "character " << i;
  }
}

TEST_F(X11Test, AControlCharacterOtherThanNewlineOrTabEndsTheText) {
  Receiver receiver;
  X11InputBackend input(*connection);
  EXPECT_EQ(input.SendText(U"ab\x01" "c"), 2u);
  EXPECT_EQ(receiver.Events(), (std::vector<std::string>{"+a", "-a", "+b", "-b"}));
}

TEST_F(X11Test, ButtonsWheelAndMovesArriveAtThePoint) {
  Receiver receiver(50, 60, 300, 200);
  X11InputBackend input(*connection);
  ASSERT_TRUE(input.SetCursorPos(120, 130));
  EXPECT_EQ(input.CursorPos().x, 120);
  EXPECT_EQ(input.CursorPos().y, 130);
  const MouseEvent clicks[] = {{MouseButtonCode::Left, true},  {MouseButtonCode::Left, false},
                               {MouseButtonCode::Left, true},  {MouseButtonCode::Left, false},
                               {MouseButtonCode::Right, true}, {MouseButtonCode::Right, false},
                               {MouseButtonCode::Middle, true}, {MouseButtonCode::Middle, false}};
  EXPECT_EQ(input.SendMouse(clicks), 8u);
  EXPECT_EQ(input.SendWheel(240), 1u);
  EXPECT_EQ(input.SendWheel(-120), 1u);
  EXPECT_EQ(receiver.Events(), (std::vector<std::string>{"+B1", "-B1", "+B1", "-B1", "+B3", "-B3", "+B2", "-B2",
                                                         "+B4", "-B4", "+B4", "-B4", "+B5", "-B5"}));
  EXPECT_EQ(receiver.lastPoint, (std::pair<int, int>{120, 130}));
}

TEST_F(X11Test, WhatTheBackendHoldsIsReleasedWhenItGoes) {
  Receiver receiver;
  {
    X11InputBackend input(*connection);
    const KeyEvent down[] = {{16, true}, {124, true}};  // Shift and F13 (on a spare keycode if need be)
    ASSERT_EQ(input.SendKeys(down), 2u);
    const MouseEvent press[] = {{MouseButtonCode::Right, true}};
    ASSERT_EQ(input.SendMouse(press), 1u);
    XSync(receiver.display, False);
    EXPECT_TRUE(AnythingHeld(receiver.display));
  }
  EXPECT_FALSE(AnythingHeld(receiver.display));
  const auto events = receiver.Events();
  EXPECT_EQ(events.back(), "-B3");
}

// ---- Hot keys and the event loop ----

void PressF4From(Display* d) {
  const KeyCode f4 = XKeysymToKeycode(d, XK_F4);
  XTestFakeKeyEvent(d, f4, True, CurrentTime);
  XTestFakeKeyEvent(d, f4, False, CurrentTime);
  XSync(d, False);
}

// The loop with its hot keys and signal pipe; what reaches its handlers is kept.
class X11LoopTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    hotKeys.emplace(*connection);
    loop.emplace(*connection, *hotKeys, signals);
    loop->onHotKey = [this](int i) { hotKeyIds.push_back(i); };
    loop->onSignal = [this](int s) { signalNumbers.push_back(s); };
    loop->onTick = [this] { ++ticks; };
  }
  void TearDown() override {
    loop.reset();
    hotKeys.reset();
  }

  SignalPipe signals;
  std::optional<X11HotKeys> hotKeys;
  std::optional<X11EventLoop> loop;
  std::vector<int> hotKeyIds, signalNumbers;
  int ticks = 0;
};

TEST_F(X11LoopTest, F4IsSeenDuringAWaitAndEndsIt) {
  const int id = hotKeys->Register(115);
  ASSERT_NE(id, 0);
  Display* other = XOpenDisplay(nullptr);
  std::thread presser([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PressF4From(other);
  });
  const int64_t start = loop->NowMs();
  loop->WaitUntil(start + 10000, [this] { return !hotKeyIds.empty(); });
  presser.join();
  EXPECT_EQ(hotKeyIds, std::vector<int>{id});
  EXPECT_LT(loop->NowMs() - start, 10000) << "the wait ended at the key, not at its deadline";
  XCloseDisplay(other);
}

TEST_F(X11LoopTest, F4WithCapsLockOnIsStillTheHotKeyAndHeldDownActsOnce) {
  const int id = hotKeys->Register(115);
  ASSERT_NE(id, 0);
  Display* other = XOpenDisplay(nullptr);
  XkbLockModifiers(other, XkbUseCoreKbd, LockMask, LockMask);
  const KeyCode f4 = XKeysymToKeycode(other, XK_F4);
  // Down, down again (what auto-repeat sends), up.
  XTestFakeKeyEvent(other, f4, True, CurrentTime);
  XTestFakeKeyEvent(other, f4, True, CurrentTime);
  XTestFakeKeyEvent(other, f4, False, CurrentTime);
  XkbLockModifiers(other, XkbUseCoreKbd, LockMask, 0);
  XSync(other, False);
  loop->WaitUntil(loop->NowMs() + 200, nullptr);
  EXPECT_EQ(hotKeyIds, std::vector<int>{id});
  XCloseDisplay(other);
}

TEST_F(X11Test, AKeyGrabbedByAnotherProgramIsRefused) {
  Display* other = XOpenDisplay(nullptr);
  const KeyCode f4 = XKeysymToKeycode(other, XK_F4);
  XGrabKey(other, f4, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  X11HotKeys hotKeys(*connection);
  EXPECT_EQ(hotKeys.Register(115), 0);
  XCloseDisplay(other);
  X11HotKeys again(*connection);
  EXPECT_NE(again.Register(115), 0) << "free again once the other program is gone";
}

TEST_F(X11Test, UnregisterLetsAnotherProgramGrabTheKey) {
  X11HotKeys hotKeys(*connection);
  const int id = hotKeys.Register(115);
  ASSERT_NE(id, 0);
  EXPECT_EQ(hotKeys.RegisterChord({115, HotKey::kCtrl}), 0) << "chords are not grabbed by the player";
  hotKeys.Unregister(id);
  hotKeys.Unregister(id);  // nothing the second time
  // Another program's grab now succeeds (a refusal would come as BadAccess).
  static int errors = 0;
  Display* other = XOpenDisplay(nullptr);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return ++errors, 0; });
  const KeyCode f4 = XKeysymToKeycode(other, XK_F4);
  XGrabKey(other, f4, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  XSetErrorHandler(previous);
  EXPECT_EQ(errors, 0);
  XCloseDisplay(other);
}

TEST_F(X11LoopTest, ASignalEndsAWaitAndReachesTheHandler) {
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    kill(getpid(), SIGTERM);
  });
  const int64_t start = loop->NowMs();
  loop->WaitUntil(start + 10000, [this] { return !signalNumbers.empty(); });
  sender.join();
  EXPECT_EQ(signalNumbers, std::vector<int>{SIGTERM});
  EXPECT_LT(loop->NowMs() - start, 10000);
}

TEST_F(X11LoopTest, AWaitEndsNoEarlierThanItsDeadlineAndTheTimerTicksInside) {
  loop->ArmRepeatTimer(10);
  const int64_t deadline = loop->NowMs() + 55;
  loop->WaitUntil(deadline, nullptr);
  EXPECT_GE(loop->NowMs(), deadline);
  EXPECT_GE(ticks, 1);
  loop->ArmRepeatTimer(0);
  const int before = ticks;
  loop->WaitUntil(loop->NowMs() + 30, nullptr);
  EXPECT_EQ(ticks, before) << "a stopped timer does not tick";
}

// ---- Windows ----

class X11WindowTest : public X11Test {};

TEST_F(X11WindowTest, AWindowIsFoundByItsProcessWithItsOuterRectangleAndMoved) {
  Receiver receiver(40, 50, 200, 100);
  X11WindowSystem windows(*connection);
  const auto list = windows.TopLevelWindows();
  const auto w = static_cast<WindowHandle>(receiver.window);
  ASSERT_NE(std::find(list.begin(), list.end(), w), list.end());
  EXPECT_TRUE(windows.IsWindow(w));
  EXPECT_TRUE(windows.IsVisible(w));
  EXPECT_EQ(windows.ProcessIdOf(w), static_cast<uint32_t>(getpid()));
  const auto rect = windows.GetRect(w);
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(rect->left, 40);
  EXPECT_EQ(rect->top, 50);
  EXPECT_EQ(rect->right - rect->left, 200);
  EXPECT_EQ(rect->bottom - rect->top, 100);
  EXPECT_TRUE(windows.Move(w, 300, 310, 200, 100));
  receiver.WaitFor(ConfigureNotify);
  const auto moved = windows.GetRect(w);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->left, 300);
  EXPECT_EQ(moved->top, 310);
  EXPECT_EQ(moved->right - moved->left, 200) << "size kept";
}

TEST_F(X11WindowTest, AClosedWindowIsNoWindowAndNoFault) {
  X11WindowSystem windows(*connection);
  Window gone;
  {
    Receiver receiver;
    gone = receiver.window;
  }
  const auto w = static_cast<WindowHandle>(gone);
  EXPECT_FALSE(windows.IsWindow(w));
  EXPECT_FALSE(windows.IsVisible(w));
  EXPECT_EQ(windows.ProcessIdOf(w), 0u);
  EXPECT_FALSE(windows.GetRect(w).has_value());
  EXPECT_FALSE(windows.Move(w, 1, 1, 10, 10));
  EXPECT_EQ(windows.WindowTitle(w), "");
}

// Programs set their title as _NET_WM_NAME in UTF-8, as WM_NAME alone (Latin-1 by the protocol),
// or both; the EWMH one wins where both are set.
TEST_F(X11WindowTest, ATitleIsReadAsUtf8FromEitherProperty) {
  Receiver receiver;
  X11WindowSystem windows(*connection);
  const auto w = static_cast<WindowHandle>(receiver.window);
  Display* d = receiver.display;
  EXPECT_EQ(windows.WindowTitle(w), "") << "no title set";

  const std::string latin1 = "Caf\xE9 Fen\xEAtre";  // what a Latin-1 program puts in WM_NAME
  XChangeProperty(d, receiver.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
  XSync(d, False);
  EXPECT_EQ(windows.WindowTitle(w), "Caf\u00E9 Fen\u00EAtre");

  const std::string utf8 = "记事本 - 无标题 𝄞";
  XChangeProperty(d, receiver.window, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  XSync(d, False);
  EXPECT_EQ(windows.WindowTitle(w), utf8);
}

// A window manager of the test's own: the EWMH properties on the root and the redirect of
// requests, so the list and the move message can be seen.
class FakeWindowManager {
 public:
  explicit FakeWindowManager(const std::vector<Window>& clients) {
    d = XOpenDisplay(nullptr);
    root = DefaultRootWindow(d);
    check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom wmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(d, root, wmCheck, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(d, check, wmCheck, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    Atom supported = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&supported), 1);
    std::vector<unsigned long> list(clients.begin(), clients.end());
    XChangeProperty(d, root, XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
  }
  ~FakeWindowManager() {
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_CLIENT_LIST_STACKING"})
      XDeleteProperty(d, root, XInternAtom(d, name, False));
    XDestroyWindow(d, check);
    XCloseDisplay(d);
  }
  // The first _NET_MOVERESIZE_WINDOW message that came: l[0..4]. Looks for up to 20 s: the limit
  // only ends a wait for a message that never comes.
  std::vector<long> MoveMessage() {
    const Atom type = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
    for (int i = 0; i < 10000; ++i) {
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == type)
          return {e.xclient.data.l, e.xclient.data.l + 5};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {};
  }
  Display* d;
  Window root, check;
};

TEST_F(X11WindowTest, UnderAWindowManagerTheListIsItsStackingTopmostFirstAndAMoveIsAskedOfIt) {
  Receiver a(10, 10, 100, 80), b(20, 20, 100, 80);
  FakeWindowManager wm({a.window, b.window});
  X11WindowSystem windows(*connection);
  EXPECT_EQ(windows.TopLevelWindows(),
            (std::vector<WindowHandle>{static_cast<WindowHandle>(b.window), static_cast<WindowHandle>(a.window)}));
  EXPECT_TRUE(windows.Move(static_cast<WindowHandle>(a.window), 400, 300, 100, 80));
  const std::vector<long> m = wm.MoveMessage();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0], 1 | (1 << 8) | (1 << 9) | (2 << 12)) << "north-west gravity, x and y only, from a tool";
  EXPECT_EQ(m[1], 400);
  EXPECT_EQ(m[2], 300);
}

TEST(X11ProcessNames, CommUnlessCutThenTheExecutablesName) {
  testing::TempDir dir;
  const auto make = [&dir](const char* pid, const char* comm, const char* exe) {
    const std::filesystem::path p = dir.Dir() / pid;
    std::filesystem::create_directories(p);
    std::ofstream(p / "comm") << comm << "\n";
    if (exe) std::filesystem::create_symlink(exe, p / "exe");
  };
  make("10", "bash", "/usr/bin/bash");
  make("11", "a-very-long-nam", "/opt/a-very-long-name-indeed");
  make("12", "notepad.exe", "/usr/lib/wine/wine64-preloader");  // a wine program: comm is its name
  make("13", "cut-elsewhere-x", "/usr/bin/other");
  make("14", "no-exe-link-abc", nullptr);
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 10), "bash");
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 11), "a-very-long-name-indeed");
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 12), "notepad.exe");
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 13), "cut-elsewhere-x");
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 14), "no-exe-link-abc");
  EXPECT_EQ(ProcessNameOf(dir.Dir().string(), 99), "");
}

TEST_F(X11Test, ProcessesIncludeThisOne) {
  X11WindowSystem windows(*connection);
  const auto processes = windows.Processes();
  ASSERT_TRUE(processes.has_value());
  const auto self = std::find_if(processes->begin(), processes->end(),
                                 [](const ProcessEntry& p) { return p.pid == static_cast<uint32_t>(getpid()); });
  ASSERT_NE(self, processes->end());
  EXPECT_EQ(self->name, "xs_x11_tests");
}

// ---- Opening the display ----

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(X11Open, EachWayWithoutADisplayIsToldApart) {
  std::string error;
  {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(X11Connection::Open(error), nullptr);
    EXPECT_EQ(error, texts::kNoDisplay);
  }
  {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(X11Connection::Open(error), nullptr);
    EXPECT_EQ(error, texts::kWaylandOnly);
  }
  {
    ScopedEnv display("DISPLAY", ":987"), wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(X11Connection::Open(error), nullptr);
    EXPECT_NE(error.find("“:987”"), std::string::npos) << error;
  }
}

// ---- Tables ----

TEST(X11Keys, CodePointsAndKeysymsGoBothWays) {
  for (const char32_t c : {U'a', U'Z', U'~', U'é', U'ÿ', U'你', U'😀', U'\u0100'}) {
    EXPECT_EQ(CodePointOfKeySym(KeySymOfCodePoint(c)), c) << static_cast<unsigned>(c);
  }
  EXPECT_EQ(KeySymOfCodePoint(U'\n'), static_cast<KeySym>(XK_Return));
  EXPECT_EQ(KeySymOfCodePoint(U'\r'), static_cast<KeySym>(XK_Return));
  EXPECT_EQ(KeySymOfCodePoint(U'\t'), static_cast<KeySym>(XK_Tab));
  for (const char32_t bad : {U'\x01', U'\x7f', U'\x85', static_cast<char32_t>(0xD800), static_cast<char32_t>(0x110000)})
    EXPECT_EQ(KeySymOfCodePoint(bad), static_cast<KeySym>(NoSymbol)) << static_cast<unsigned>(bad);
  EXPECT_EQ(KeySymOfVirtualKey(0), static_cast<KeySym>(NoSymbol));
  EXPECT_EQ(KeySymOfVirtualKey(1), static_cast<KeySym>(NoSymbol)) << "mouse-button codes are no keys";
}

}  // namespace
}  // namespace xs::x11
