// XGrabKey answers a key that another client grabbed with BadAccess, asynchronously: the trap
// syncs and tells.
#include "X11HotKeys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "X11Keys.h"

namespace xs::x11 {

X11HotKeys::X11HotKeys(X11Connection& connection) : connection_(connection) {
  numLockMask_ = NumLockMask(connection_.Dpy());
  // Held keys then repeat as presses without releases, which IdOfPress can tell from a new press.
  XkbSetDetectableAutoRepeat(connection_.Dpy(), True, nullptr);
}

X11HotKeys::~X11HotKeys() {
  for (const auto& [code, id] : ids_) XUngrabKey(connection_.Dpy(), code, AnyModifier, connection_.Root());
  XSync(connection_.Dpy(), False);
}

int X11HotKeys::Register(int virtualKey) {
  Display* display = connection_.Dpy();
  const KeySym sym = KeySymOfVirtualKey(static_cast<uint8_t>(virtualKey));
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
  if (code == 0) return 0;
  const unsigned variants[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
  XErrorTrap trap(display);
  for (const unsigned mods : variants)
    XGrabKey(display, code, mods, connection_.Root(), False, GrabModeAsync, GrabModeAsync);
  if (trap.Failed()) {
    // Some variants may be ours now: an ungrab touches only this client's grabs.
    for (const unsigned mods : variants) XUngrabKey(display, code, mods, connection_.Root());
    XSync(display, False);
    return 0;
  }
  const int id = nextId_++;
  ids_[code] = id;
  return id;
}

void X11HotKeys::Unregister(int id) {
  for (auto it = ids_.begin(); it != ids_.end(); ++it) {
    if (it->second != id) continue;
    XUngrabKey(connection_.Dpy(), it->first, AnyModifier, connection_.Root());
    XSync(connection_.Dpy(), False);
    down_.erase(it->first);
    ids_.erase(it);
    return;
  }
}

int X11HotKeys::IdOfPress(const XKeyEvent& e) {
  const auto it = ids_.find(static_cast<KeyCode>(e.keycode));
  if (it == ids_.end()) return 0;
  if (!down_.insert(it->first).second) return 0;  // auto-repeat
  return it->second;
}

void X11HotKeys::NoteRelease(const XKeyEvent& e) { down_.erase(static_cast<KeyCode>(e.keycode)); }

}  // namespace xs::x11
