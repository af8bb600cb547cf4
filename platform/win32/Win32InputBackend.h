#pragma once
// InputBackend over SendInput: every batch of the core is one SendInput call, so the user's own
// input cannot come between its events.
#include <windows.h>

#include <functional>
#include <span>

#include "ports/InputBackend.h"

namespace xs::win {

class Win32InputBackend final : public xs::InputBackend {
 public:
  // The system call that inserts the events of a batch and answers how many it took; a test puts
  // its own here to see what the adapter makes of a refusal.
  using SendFunction = std::function<UINT(std::span<INPUT> inputs)>;
  SendFunction send = [](std::span<INPUT> inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  };

  bool SetCursorPos(int32_t x, int32_t y) override;
  ScreenPoint CursorPos() override;
  size_t SendMouse(std::span<const MouseEvent> events) override;
  size_t SendKeys(std::span<const KeyEvent> events) override;
  size_t SendWheel(int32_t delta) override;
  size_t SendText(std::u32string_view text) override;
  int DoubleClickTimeMs() override;
};

// The keyboard event SendKeys sends for one key: both the virtual key and its scan code (a
// receiver that reads either sees the right key), and the extended flag for the keys of the
// navigation block, the right-hand modifiers and the like.
[[nodiscard]] INPUT KeyInput(BYTE virtualKey, bool down);

}  // namespace xs::win
