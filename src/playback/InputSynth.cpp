#include "playback/InputSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "util/Utf8.h"

namespace xs {
namespace {

MouseButtonCode ButtonOf(int32_t code) {
  switch (code) {
    case 2: return MouseButtonCode::Right;
    case 3: return MouseButtonCode::Middle;
    default: return MouseButtonCode::Left;
  }
}

}  // namespace

InputSynth::InputSynth(InputBackend& input, EventLoop& loop) : input_(input), loop_(loop) {}

bool InputSynth::MoveCursorTo(int32_t x, int32_t y) {
  const InputSentMark mark{*this};
  return input_.SetCursorPos(x, y);
}

bool InputSynth::SendMouseButton(int32_t button, int32_t action) {
  const InputSentMark mark{*this};
  const MouseButtonCode b = ButtonOf(button);
  const MouseEvent down{b, true};
  const MouseEvent up{b, false};
  std::array<MouseEvent, 4> events{};
  size_t n = 0;
  switch (static_cast<ButtonAction>(action)) {
    case ButtonAction::DoubleClick: events = {down, up, down, up}; n = 4; break;
    case ButtonAction::Down: events[0] = down; n = 1; break;
    case ButtonAction::Up: events[0] = up; n = 1; break;
    default: events = {down, up}; n = 2; break;
  }
  const size_t taken = input_.SendMouse(std::span<const MouseEvent>(events.data(), n));
  bool& held = held_[static_cast<int>(b)];
  // What the system took decides what is held: a refused "放开" leaves the button down.
  for (size_t i = 0; i < taken && i < n; ++i) held = events[i].down;
  if (taken >= n) return true;
  // Cut short: a press the system took, without the release that followed it, is let go.
  if (taken > 0 && events[taken - 1].down && static_cast<ButtonAction>(action) != ButtonAction::Down) {
    const MouseEvent release[] = {up};
    if (input_.SendMouse(release) == 1) held = false;
  }
  return false;
}

bool InputSynth::PressKeys(int32_t k1, int32_t k2, int32_t k3) {
  const InputSentMark mark{*this};
  const std::array<uint8_t, 3> keys{static_cast<uint8_t>(k1 & 0xFF), static_cast<uint8_t>(k2 & 0xFF),
                                    static_cast<uint8_t>(k3 & 0xFF)};
  std::array<uint8_t, 3> chord{};
  size_t count = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (i == 0 || keys[i] != 0) chord[count++] = keys[i];
  std::array<KeyEvent, 6> events{};
  for (size_t i = 0; i < count; ++i) {
    events[i] = KeyEvent{chord[i], true};
    events[count + i] = KeyEvent{chord[i], false};
  }
  const size_t n = 2 * count;
  const size_t taken = SendKeys(std::span<const KeyEvent>(events.data(), n));
  if (taken >= n) return true;
  // Cut short: the first `pressed` keys went down and the first `released` of them up again.
  const size_t pressed = std::min(taken, count);
  const size_t released = taken > count ? taken - count : 0;
  if (pressed > released) SendKeys(std::span<const KeyEvent>(events.data() + count + released, pressed - released));
  return false;
}

bool InputSynth::SendKey(int32_t code, bool down) {
  const InputSentMark mark{*this};
  const KeyEvent event[] = {{static_cast<uint8_t>(code & 0xFF), down}};
  return SendKeys(event) == 1;
}

size_t InputSynth::SendKeys(std::span<const KeyEvent> events) {
  size_t taken = 0;
  {
    const OwnHotKeysAside aside(ownHotKeys_, events);
    taken = std::min(input_.SendKeys(events), events.size());
  }
  for (size_t i = 0; i < taken; ++i) heldKeys_[events[i].virtualKey] = events[i].down;
  return taken;
}

bool InputSynth::TurnWheel(int32_t notches) {
  const InputSentMark mark{*this};
  // Rows hold -100..100; a value written by another tool is clamped rather than overflowed.
  const int32_t n = std::clamp<int32_t>(notches, -kMaxWheelNotches, kMaxWheelNotches);
  return input_.SendWheel(n * kWheelDelta) == 1;
}

bool InputSynth::TypeText(std::string_view utf8) {
  const InputSentMark mark{*this};
  const std::u32string text = CodePointsOfUtf8(utf8);
  constexpr uint8_t kEnter = 0x0D;
  const KeyEvent enter[] = {{kEnter, true}, {kEnter, false}};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string::npos) end = text.size();
    if (end > start && input_.SendText(std::u32string_view(text).substr(start, end - start)) < end - start) return false;
    if (end == text.size()) break;
    const size_t taken = SendKeys(enter);
    if (taken < 2) {
      if (taken == 1) SendKeys(std::span<const KeyEvent>(enter + 1, 1));
      return false;
    }
    start = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
  }
  return true;
}

bool InputSynth::Pause(double ms, const std::function<bool()>& interrupted) {
  if (!(ms > 0)) return true;
  // A stop that came before the wait must not cost the whole wait.
  if (interrupted && interrupted()) return false;
  const int64_t nowUs = loop_.NowUs();
  const double now = static_cast<double>(nowUs) / 1000.0;
  if (now - timeline_ > kMaxTimelineLagMs) timeline_ = now;
  timeline_ += ms;
  // Rounded up: a wait may end a microsecond late, never early (less a nanosecond, for the sums of
  // fractions that land a hair above a whole microsecond).
  const int64_t end = static_cast<int64_t>(std::ceil(timeline_ * 1000.0 - 1e-3));
  const int64_t marginUs = static_cast<int64_t>(spareMarginMs_) * 1000;
  if (onSpareTime_ && end - nowUs > marginUs) {
    onSpareTime_(true);
    WaitTo(end - marginUs, interrupted);
    onSpareTime_(false);
    if (interrupted && interrupted()) return false;
  }
  WaitTo(end, interrupted);
  return !(interrupted && interrupted());
}

void InputSynth::WaitTo(int64_t deadlineUs, const std::function<bool()>& interrupted, bool exact) {
  const auto waitTo = [&](int64_t us) {
    if (exact) {
      loop_.WaitUntilUs(us, interrupted);
    } else {
      loop_.WaitAbout(us / 1000 + (us % 1000 > 0 ? 1 : 0), interrupted);
    }
  };
  while (watch_ && watch_->Armed()) {
    const int64_t now = loop_.NowUs();
    if (now >= deadlineUs) return;
    waitTo(std::min(deadlineUs, now + int64_t{kMouseWatchSliceMs} * 1000));
    if (interrupted && interrupted()) return;
    watch_->Check();  // may stop the run, which `interrupted` then answers
    if (interrupted && interrupted()) return;
  }
  waitTo(deadlineUs);
}

bool InputSynth::WaitUntil(int64_t deadlineMs, const std::function<bool()>& interrupted) {
  if (interrupted && interrupted()) return false;
  WaitTo(deadlineMs * 1000, interrupted, /*exact=*/false);
  return !(interrupted && interrupted());
}

void InputSynth::RestartTimeline() { timeline_ = static_cast<double>(loop_.NowUs()) / 1000.0; }

void InputSynth::SetSpareTimeHandler(int32_t marginMs, std::function<void(bool spare)> handler) {
  spareMarginMs_ = marginMs;
  onSpareTime_ = std::move(handler);
}

void InputSynth::PumpMessages() { loop_.PumpPending(); }

void InputSynth::ReleaseHeldInput() {
  std::array<MouseEvent, 3> buttons{};
  size_t n = 0;
  for (const auto b : {MouseButtonCode::Left, MouseButtonCode::Right, MouseButtonCode::Middle})
    if (held_[static_cast<int>(b)]) buttons[n++] = MouseEvent{b, false};
  if (n > 0) {
    const size_t taken = input_.SendMouse(std::span<const MouseEvent>(buttons.data(), n));
    for (size_t i = 0; i < taken && i < n; ++i) held_[static_cast<int>(buttons[i].button)] = false;
  }
  ReleaseHeldKeys();
}

void InputSynth::ReleaseHeldKeys() {
  if (heldKeys_.none()) return;
  std::vector<KeyEvent> keys;
  for (size_t k = 0; k < heldKeys_.size(); ++k)
    if (heldKeys_[k]) keys.push_back(KeyEvent{static_cast<uint8_t>(k), false});
  SendKeys(keys);
}

}  // namespace xs
