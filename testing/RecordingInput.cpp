/*
 * Implements the recording backend: each call becomes one text line, passed to Record with the
 * clock's virtual time. The send calls cap what they take at acceptLimit, write every event into
 * the line, change held sets only for the events taken, and count one batch each. SetCursorPos is
 * recorded but counts no batch.
 */
#include "RecordingInput.h"

#include <algorithm>
#include <cstdio>

namespace xs::testing {

void RecordingInput::Record(std::string call) {
  calls.push_back(std::move(call));
  // Without a clock, every call is stamped 0, so callTimes stays the same length as calls.
  callTimes.push_back(clock_ ? clock_->NowMs() : 0);
}

bool RecordingInput::SetCursorPos(int32_t x, int32_t y) {
  Record("move " + std::to_string(x) + "," + std::to_string(y) + (refuseMoves ? " refused" : ""));
  if (refuseMoves) return false;
  cursor = {x, y};
  return true;
}

size_t RecordingInput::SendMouse(std::span<const MouseEvent> events) {
  static const char kNames[] = "?LRM";
  std::string s = "mouse";
  const size_t taken = std::min(events.size(), acceptLimit);
  for (size_t i = 0; i < events.size(); ++i) {
    const MouseEvent& e = events[i];
    const int b = static_cast<int>(e.button);
    s += ' ';
    // Codes 1 to 3 index kNames as L, R and M; any other code is written as '?'.
    s += (b >= 1 && b <= 3) ? kNames[b] : '?';
    s += e.down ? '+' : '-';
    // Events past the limit still appear in the line but change nothing held. With acceptLimit 1,
    // an L+ L- batch is recorded as "mouse L+ L- (took 1)", and L stays held.
    if (i >= taken) continue;
    if (e.down) heldButtons.insert(b); else heldButtons.erase(b);
  }
  if (taken < events.size()) s += " (took " + std::to_string(taken) + ")";
  ++batches;
  Record(std::move(s));
  return taken;
}

size_t RecordingInput::SendKeys(std::span<const KeyEvent> events) {
  std::string s = "keys";
  const size_t taken = std::min(events.size(), acceptLimit);
  for (size_t i = 0; i < events.size(); ++i) {
    const KeyEvent& e = events[i];
    s += ' ' + std::to_string(e.virtualKey) + (e.down ? '+' : '-');
    if (i >= taken) continue;
    // A taken press is marked and kept out of heldKeys; its release is still applied.
    if (e.down && hotKeyTakes && hotKeyTakes(e)) {
      s += "(hot key)";
      continue;
    }
    if (e.down) heldKeys.insert(e.virtualKey); else heldKeys.erase(e.virtualKey);
  }
  if (taken < events.size()) s += " (took " + std::to_string(taken) + ")";
  ++batches;
  Record(std::move(s));
  return taken;
}

size_t RecordingInput::SendWheel(int32_t delta) {
  // A wheel call is one event, so it takes 1 unless acceptLimit is 0.
  const size_t taken = std::min<size_t>(1, acceptLimit);
  ++batches;
  Record("wheel " + std::to_string(delta) + (taken ? "" : " (took 0)"));
  return taken;
}

size_t RecordingInput::SendText(std::u32string_view text) {
  std::string s = "text";
  char buf[16];
  for (const char32_t c : text) {
    std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
    s += buf;
  }
  // Every character is written, but only up to acceptLimit characters are reported as taken; text
  // changes nothing held.
  const size_t taken = std::min(text.size(), acceptLimit);
  if (taken < text.size()) s += " (took " + std::to_string(taken) + ")";
  ++batches;
  Record(std::move(s));
  return taken;
}

}  // namespace xs::testing
