#pragma once
// The connection to the X server that every X11 adapter shares: the display, its root window, a
// trap for the errors of a request (Xlib's default handler would end the process on the first
// BadWindow of a window that just closed), and a count of keyboard-mapping changes.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace xs::x11 {

class X11Connection {
 public:
  // Opens the display that DISPLAY names and, when needXTest, checks for the XTEST extension.
  // nullptr with a message when there is no display, only Wayland, a refused connection, or no
  // XTEST.
  static std::unique_ptr<X11Connection> Open(std::string& error, bool needXTest = true);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* Dpy() const { return display_; }
  Window Root() const { return root_; }
  Atom Intern(const char* name);

  // Raised whenever the server's keyboard mapping changed (MappingNotify), by us or anyone.
  uint64_t KeymapGeneration() const { return keymapGeneration_; }
  void KeymapChanged() { ++keymapGeneration_; }

 private:
  explicit X11Connection(Display* display);
  Display* display_;
  Window root_;
  uint64_t keymapGeneration_ = 0;
};

// Catches the X errors of the requests made while it lives (on this thread's connections):
// Failed() syncs and says whether any came.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  bool Failed();
  int LastErrorCode() const;

 private:
  Display* display_;
  int previousCount_;
};

// Installs the handler that keeps an X error from ending the process; errors outside a trap are
// counted and otherwise ignored (a window that closed between two requests is not a crash).
void InstallErrorHandler();

}  // namespace xs::x11
