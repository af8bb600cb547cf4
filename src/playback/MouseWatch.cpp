/*
 * Compares the cursor with where the run expects it and, once it has strayed too far, disarms and
 * calls the taken handler; Arm and NoteRunMoved reset the expected point.
 */
#include "playback/MouseWatch.h"

namespace xs {

void MouseWatch::Arm() {
  expected_ = input_.CursorPos();
  armed_ = true;
}

void MouseWatch::NoteRunMoved() {
  if (armed_) expected_ = input_.CursorPos();
}

void MouseWatch::Check() {
  if (!armed_) return;
  const ScreenPoint now = input_.CursorPos();
  // Widened to 64 bits before squaring; a cursor exactly kMouseMoveStopPx away still counts as in
  // place.
  const int64_t dx = static_cast<int64_t>(now.x) - expected_.x;
  const int64_t dy = static_cast<int64_t>(now.y) - expected_.y;
  if (dx * dx + dy * dy <= static_cast<int64_t>(kMouseMoveStopPx) * kMouseMoveStopPx) return;
  armed_ = false;
  if (onTaken_) onTaken_();
}

}  // namespace xs
