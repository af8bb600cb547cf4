#pragma once
// Turns the codes of an operation into input, and provides the waits of a pass.
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "playback/MouseWatch.h"
#include "playback/OwnHotKeys.h"
#include "ports/EventLoop.h"
#include "ports/InputBackend.h"

namespace xs {

enum class ButtonAction : int { Click = 1, DoubleClick = 2, Down = 3, Up = 4 };

// How far behind a pass's timeline may fall and still be caught up (see Pause): a busy machine
// stalls a process for a few hundred milliseconds now and then, a message box or a window being
// dragged holds the pass far longer.
inline constexpr int64_t kMaxTimelineLagMs = 1000;
// One notch of the wheel, and the most notches one row turns.
inline constexpr int32_t kWheelDelta = 120;
inline constexpr int32_t kMaxWheelNotches = 100;

// Each send returns true when the system took all of its input, false when it refused some (the
// foreground window belongs to a program with higher rights, for example).
class InputSynth {
 public:
  InputSynth(InputBackend& input, EventLoop& loop);

  bool MoveCursorTo(int32_t x, int32_t y);
  // Button code 0/1 left, 2 right, 3 middle; action 0/1 click, 2 double click, 3 down, 4 up.
  // Other codes act as 0. A double click is down, up, down, up in one batch: a full double-click
  // time between the two clicks would make the system see two single clicks. When the system
  // took only part of the batch and the button went down, it is released again ("按下" excepted,
  // whose press is the point), so a refused click leaves nothing held.
  bool SendMouseButton(int32_t button, int32_t action);
  // Codes cut to their low 8 bits; k1 always, k2/k3 when not 0 after the cut; presses then
  // releases in the same order (k1 first), all in one batch, so no key stays held. When the system
  // took only part of the batch, the keys that went down and not up are released; a key whose
  // release the system refuses too stays tracked as held (ReleaseHeldInput).
  bool PressKeys(int32_t k1, int32_t k2, int32_t k3);
  // One key down or up on its own ("键盘按下", "键盘放开"), the code cut to its low 8 bits. A key
  // the system took down stays tracked as held until a release is taken (ReleaseHeldInput).
  bool SendKey(int32_t code, bool down);
  // One wheel event of notches x 120 at the cursor, positive away from the user.
  bool TurnWheel(int32_t notches);
  // Types a UTF-8 text through Unicode key events: each stretch between line breaks in one batch,
  // each line break ("\n", "\r\n" or "\r") as Enter. Stops at the first batch the system cut
  // short, with no key left down.
  bool TypeText(std::string_view utf8);
  // Sleeps ms while dispatching messages; returns false when `interrupted` ended it early (or
  // already answered true when it was called). ms <= 0 returns at once without dispatching.
  // A pause counts from the pass's timeline, not from the moment it is called: from the last input
  // sent or, right after another pause, from that pause's end. So what happens between rows (a log
  // line, a slow call) does not stretch the waits, and back-to-back pauses chain without drift.
  // A timeline more than kMaxTimelineLagMs behind (something held the pass up) starts afresh
  // instead of rushing through the rows that follow.
  // ms may have a fraction (a delay divided by the speed): the timeline keeps it, so divided
  // delays do not drift either.
  bool Pause(double ms, const std::function<bool()>& interrupted);
  // The timeline starts at now: at the beginning of a pass, and after a wait for the screen,
  // whose length nobody knew beforehand.
  void RestartTimeline();
  // A wait for the screen between two looks: sleeps until deadlineMs on the clock of NowMs while
  // dispatching messages, with the mouse watch looking as in a pause; false when `interrupted`
  // ended it early (or already answered true). It may end a millisecond late: it never stays on
  // the processor for its last moments as a pause does (a look that comes 1 ms late costs
  // nothing; a stretch of 1.5 ms on the processor before each look every 10 ms would be 15 % of a
  // core).
  bool WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted);
  int64_t NowMs() { return loop_.NowMs(); }
  int64_t NowUs() { return loop_.NowUs(); }
  std::optional<int64_t> ThreadCpuUs() { return loop_.ThreadCpuUs(); }
  // handler(true) when a pause has more than marginMs ahead of it, handler(false) marginMs
  // before its end (or when it ends early): costly work that can wait is done in that stretch and
  // never between two rows of input.
  void SetSpareTimeHandler(int32_t marginMs, std::function<void(bool spare)> handler);
  // Dispatches the messages already waiting, without waiting for more.
  void PumpMessages();
  // Releases every button that a "按下" pressed and every key the system took down, and that
  // nothing released since: the buttons in one batch, the keys in another. A release the system
  // refuses is tried again at the next call.
  void ReleaseHeldInput();
  // The keys alone: a key still down is one a "键盘按下" holds, or one whose release the system
  // refused; neither may outlast the run.
  void ReleaseHeldKeys();
  // While the watch is armed, pauses wake every kMouseWatchSliceMs to let it look at the cursor.
  void SetMouseWatch(MouseWatch* watch) { watch_ = watch; }
  // The program's hot keys: those a key batch presses are set aside while it is sent, so the keys
  // reach the target instead of working this program.
  void SetOwnHotKeys(OwnHotKeys* keys) { ownHotKeys_ = keys; }

 private:
  // Put first in each call that sends input: the timeline moves to when the call has returned,
  // however it returns.
  struct InputSentMark {
    InputSynth& synth;
    ~InputSentMark() { synth.timeline_ = static_cast<double>(synth.loop_.NowUs()) / 1000.0; }
  };

  // WaitUntilUs (or, not exact, WaitAbout), cut into slices while the mouse watch is armed.
  void WaitTo(int64_t deadlineUs, const std::function<bool()>& interrupted, bool exact = true);
  // Sends the key events and tracks what the system took.
  size_t SendKeys(std::span<const KeyEvent> events);

  InputBackend& input_;
  EventLoop& loop_;
  MouseWatch* watch_ = nullptr;
  OwnHotKeys* ownHotKeys_ = nullptr;
  double timeline_ = 0;  // where the next pause counts from, in ms to the microsecond
  int32_t spareMarginMs_ = 0;
  std::function<void(bool)> onSpareTime_;
  bool held_[4] = {false, false, false, false};  // indexed by MouseButtonCode
  std::bitset<256> heldKeys_;                     // indexed by virtual key
};

}  // namespace xs
