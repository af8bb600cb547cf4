// Opening the display with the reasons it can fail told apart, and the error trap.
#include "X11Connection.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>

#include "player/Format.h"
#include "player/Texts.h"

namespace xs::x11 {
namespace {

// One GUI thread: plain globals are enough.
int g_errorCount = 0;
// Holds the code of the most recent error, inside a trap or not; each later error overwrites it.
int g_lastErrorCode = 0;

// Counting instead of ending the process lets a trap tell its errors apart by comparing counts.
int OnXError(Display*, XErrorEvent* e) {
  ++g_errorCount;
  g_lastErrorCode = e->error_code;
  return 0;
}

// An unset variable and an empty one both read as "", so one emptiness check covers both.
const char* EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

void InstallErrorHandler() { XSetErrorHandler(OnXError); }

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // errors of earlier requests are not ours
  previousCount_ = g_errorCount;
}

bool XErrorTrap::Failed() {
  // Syncing makes the errors of requests sent under the trap arrive before the counts are
  // compared.
  XSync(display_, False);
  return g_errorCount != previousCount_;
}

// Being global, the code may belong to an error from outside this trap; it means something only
// after Failed() returns true.
int XErrorTrap::LastErrorCode() const { return g_lastErrorCode; }

std::unique_ptr<X11Connection> X11Connection::Open(std::string& error, bool needXTest) {
  const std::string name = EnvOrEmpty("DISPLAY");
  if (name.empty()) {
    // DISPLAY empty but WAYLAND_DISPLAY non-empty gives kWaylandOnly; both empty gives kNoDisplay.
    error = *EnvOrEmpty("WAYLAND_DISPLAY") ? texts::kWaylandOnly : texts::kNoDisplay;
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = Format(texts::kDisplayRefused, name.c_str());
    return nullptr;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (needXTest && !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    // Nothing owns the display yet, so it is closed here.
    XCloseDisplay(display);
    error = Format(texts::kNoXTest, name.c_str());
    return nullptr;
  }
  // The handler is process-wide and set only after every check passed.
  InstallErrorHandler();
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}

X11Connection::~X11Connection() { XCloseDisplay(display_); }

Atom X11Connection::Intern(const char* name) { return XInternAtom(display_, name, False); }

}  // namespace xs::x11
