#pragma once
// HotKeys over XGrabKey on the root window: the key alone and with Caps Lock, Num Lock or both
// (those locks change the modifier state of every key event).
#include <X11/Xlib.h>

#include <map>
#include <set>

#include "X11Connection.h"
#include "ports/HotKeys.h"

namespace xs::x11 {

class X11HotKeys final : public xs::HotKeys {
 public:
  explicit X11HotKeys(X11Connection& connection);
  ~X11HotKeys() override;
  X11HotKeys(const X11HotKeys&) = delete;
  X11HotKeys& operator=(const X11HotKeys&) = delete;

  // Ids 1, 2, ...; 0 when another program holds a grab on the key (or it has no keycode).
  int Register(int virtualKey) override;
  void Unregister(int id) override;

  // The id a key press of a grab stands for, or 0. Auto-repeat gives one press: held down, a
  // key acts once, as with the Windows build's MOD_NOREPEAT.
  int IdOfPress(const XKeyEvent& e);
  void NoteRelease(const XKeyEvent& e);

 private:
  X11Connection& connection_;
  unsigned numLockMask_ = 0;
  int nextId_ = 1;
  std::map<KeyCode, int> ids_;
  std::set<KeyCode> down_;
};

}  // namespace xs::x11
