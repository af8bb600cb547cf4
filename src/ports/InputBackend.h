#pragma once
// Port: system-wide mouse and keyboard input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace xs {

enum class MouseButtonCode : int { Left = 1, Right = 2, Middle = 3 };

struct MouseEvent {
  MouseButtonCode button;
  bool down;
};

struct KeyEvent {
  uint8_t virtualKey;
  bool down;
};

struct ScreenPoint {
  int32_t x = 0, y = 0;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Physical screen pixels; points left of or above the primary screen are negative. False when
  // the system refused the move.
  virtual bool SetCursorPos(int32_t x, int32_t y) = 0;
  virtual ScreenPoint CursorPos() = 0;
  // Each call is one batch: the events go to the system together, so the user's own input cannot
  // come between them. Each returns how many events the system took; fewer than given means it
  // refused the rest (input into a program that runs with higher rights, for example).
  virtual size_t SendMouse(std::span<const MouseEvent> events) = 0;
  virtual size_t SendKeys(std::span<const KeyEvent> events) = 0;
  // One turn of the wheel at the cursor: 120 per notch, positive away from the user.
  virtual size_t SendWheel(int32_t delta) = 0;
  // Types the characters (code points) through Unicode key events, not the keyboard layout, each
  // pressed and released, in one batch; returns how many characters the system took.
  virtual size_t SendText(std::u32string_view text) = 0;
  virtual int DoubleClickTimeMs() = 0;
};

}  // namespace xs
