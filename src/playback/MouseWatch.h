#pragma once
// "鼠标移动时停止运行": while a run with the option lasts, the cursor is looked at between rows
// and, every kMouseWatchSliceMs, in the run's waits. Found more than kMouseMoveStopPx from where
// the run last put it (or from where it was when the run began), the user has taken the mouse.
// Only the cursor's position is read: no hook watches the user's input.
#include <cstdint>
#include <functional>

#include "ports/InputBackend.h"

namespace xs {

inline constexpr int32_t kMouseMoveStopPx = 20;
inline constexpr int32_t kMouseWatchSliceMs = 25;

class MouseWatch {
 public:
  explicit MouseWatch(InputBackend& input) : input_(input) {}

  // What to do when the user has taken the mouse (the run controller stops the run).
  void SetOnTaken(std::function<void()> onTaken) { onTaken_ = std::move(onTaken); }
  // From where the cursor is now.
  void Arm();
  void Disarm() { armed_ = false; }
  bool Armed() const { return armed_; }
  // The run moved the cursor: where the system put it is where it is expected from now on (a
  // point off the screen ends at its edge).
  void NoteRunMoved();
  // Armed and the cursor is too far: disarms and calls the handler. Handlers run inside it.
  void Check();

 private:
  InputBackend& input_;
  std::function<void()> onTaken_;
  ScreenPoint expected_;
  bool armed_ = false;
};

}  // namespace xs
