#pragma once
// An InputBackend that records every call, with the virtual time it came at, and tracks what is
// held down.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ports/EventLoop.h"
#include "ports/InputBackend.h"

namespace xs::testing {

class RecordingInput : public InputBackend {
 public:
  explicit RecordingInput(EventLoop* clock = nullptr) : clock_(clock) {}

  bool SetCursorPos(int32_t x, int32_t y) override;
  ScreenPoint CursorPos() override { return cursor; }
  size_t SendMouse(std::span<const MouseEvent> events) override;
  size_t SendKeys(std::span<const KeyEvent> events) override;
  size_t SendWheel(int32_t delta) override;
  size_t SendText(std::u32string_view text) override;
  int DoubleClickTimeMs() override { return doubleClickTime; }

  // Calls as text: "move 10,20", "mouse L+ L-", "keys 17+ 65+ 17- 65-", "wheel -240",
  // "text U+4F60 U+1F600".
  std::vector<std::string> calls;
  std::vector<int64_t> callTimes;
  ScreenPoint cursor;
  int doubleClickTime = 500;
  std::set<int> heldButtons;  // MouseButtonCode values
  std::set<int> heldKeys;
  int batches = 0;
  // A system that refuses input: each batch takes at most this many events (characters for
  // text), and a refused move is reported; refused events change nothing held.
  size_t acceptLimit = SIZE_MAX;
  bool refuseMoves = false;
  // A system whose global hot keys take their key: a press for which this answers true is
  // recorded as "114+(hot key)" and reaches no program (what the system does with it is the
  // function's business: post the hot key, for example).
  std::function<bool(const KeyEvent&)> hotKeyTakes;

 private:
  void Record(std::string call);
  EventLoop* clock_;
};

}  // namespace xs::testing
