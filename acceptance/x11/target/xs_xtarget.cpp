// xs_xtarget: a plain X window that writes down every key, button, wheel and pointer event it
// receives, so the native player's tests can see what a playback really delivered.
//   xs_xtarget <record-file> [left top width height]
//   xs_xtarget --held      prints what is held down now ("keys=<keycodes> buttons=<numbers>",
//                          "-" for none) and exits: 0 when nothing, 1 when something is held
//   xs_xtarget --keymap    prints the server's keyboard mapping, a keycode and its keysyms a line
// One line per event, written straight through (a test reads the file while we run):
//   <monotonic ms> <server ms> KeyPress key=<keycode> sym=<keysym name> text=<U+XXXX,...|->
//   <monotonic ms> <server ms> ButtonPress button=<n> root=<x>,<y>
//   <monotonic ms> <server ms> Motion root=<x>,<y>
//   <monotonic ms> 0 Configure <x>,<y> <w>x<h>
// For the wait rows, the window can change what it shows at a moment of its own (as the Windows
// target does): XSTARGET_PAINT=<ms>:#RRGGBB turns the whole window that colour <ms> after "ready";
// XSTARGET_PICTURE=<ms>:<x>,<y> shows the test picture (32x32 of #123456 with a 16x16 #FEDCBA
// square in its middle) with its corner at window <x>,<y>; "<ms> 0 PAINTED" follows once the
// server has drawn it.
// "ready" is written once the window is mapped and has the keyboard focus. The text of a key
// press comes from the X input method (Xutf8LookupString), not from our own keysym tables, so a
// key typed through a spare keycode is checked by X's own reading of it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

int g_fd = -1;

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Write(unsigned long serverTime, const std::string& line) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%.3f %lu ", MonotonicMs(), serverTime);
  const std::string s = stamp + line + "\n";
  // One write per line with O_APPEND: a reader never sees half a line.
  [[maybe_unused]] const ssize_t n = write(g_fd, s.data(), s.size());
}

std::string SymName(KeySym sym) {
  if (sym == NoSymbol) return "NoSymbol";
  const char* name = XKeysymToString(sym);
  if (name) return name;
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", sym);
  return hex;
}

// UTF-8 to "U+4F60,U+1F600"; "-" for none.
std::string CodePoints(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(s[i]);
    unsigned cp = c;
    int len = 1;
    if (c >= 0xF0) { cp = c & 0x07; len = 4; }
    else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
    else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
    for (int k = 1; k < len && i + k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    char u[16];
    std::snprintf(u, sizeof u, "U+%04X", cp);
    if (!out.empty()) out += ',';
    out += u;
  }
  return out.empty() ? "-" : out;
}

// Every key and button that is down at this moment, from the server's own state.
// Appends ",n" (or "n" to an empty list). Appended piece by piece: GCC 12 warns of an overlap
// that cannot happen in `list += sep + std::to_string(n)`.
void AppendListed(std::string& list, int n) {
  if (!list.empty()) list += ',';
  list += std::to_string(n);
}

int PrintHeld() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xs_xtarget: cannot open the display\n");
    return 2;
  }
  char keys[32];
  XQueryKeymap(d, keys);
  std::string keyList, buttonList;
  for (int code = 0; code < 256; ++code) {
    if (keys[code / 8] & (1 << (code % 8))) AppendListed(keyList, code);
  }
  Window r = 0, c = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &r, &c, &rx, &ry, &wx, &wy, &mask);
  for (int b = 1; b <= 5; ++b) {
    if (mask & (Button1Mask << (b - 1))) AppendListed(buttonList, b);
  }
  std::printf("keys=%s buttons=%s\n", keyList.empty() ? "-" : keyList.c_str(),
              buttonList.empty() ? "-" : buttonList.c_str());
  XCloseDisplay(d);
  return keyList.empty() && buttonList.empty() ? 0 : 1;
}

// The whole keyboard mapping, to compare before and after a playback.
int PrintKeymap() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xs_xtarget: cannot open the display\n");
    return 2;
  }
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  for (int code = min; map && code <= max; ++code) {
    std::printf("%d", code);
    for (int l = 0; l < per; ++l) std::printf(" %s", SymName(map[(code - min) * per + l]).c_str());
    std::printf("\n");
  }
  if (map) XFree(map);
  XCloseDisplay(d);
  return 0;
}

// What the window shows besides its white background.
struct Showing {
  enum { Plain, Colour, Picture } now = Plain, pending = Plain;
  unsigned long colour = 0;
  int x = 0, y = 0;
  double dueMs = -1;  // when `pending` is shown; -1: never
};

void Draw(Display* d, Window w, const Showing& s) {
  GC gc = XCreateGC(d, w, 0, nullptr);
  auto fill = [&](unsigned long rgb, int x, int y, unsigned width, unsigned height) {
    XSetForeground(d, gc, rgb);  // a TrueColor visual of depth 24: the pixel is 0xRRGGBB
    XFillRectangle(d, w, gc, x, y, width, height);
  };
  if (s.now == Showing::Colour) fill(s.colour, 0, 0, 10000, 10000);
  if (s.now == Showing::Picture) {
    fill(0x123456, s.x, s.y, 32, 32);
    fill(0xFEDCBA, s.x + 8, s.y + 8, 16, 16);
  }
  XFreeGC(d, gc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--held") return PrintHeld();
  if (argc == 2 && std::string(argv[1]) == "--keymap") return PrintKeymap();
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: xs_xtarget <record-file> [left top width height]\n");
    return 2;
  }
  g_fd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (g_fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  const int left = argc == 6 ? std::atoi(argv[2]) : 100;
  const int top = argc == 6 ? std::atoi(argv[3]) : 100;
  const unsigned width = argc == 6 ? static_cast<unsigned>(std::atoi(argv[4])) : 400;
  const unsigned height = argc == 6 ? static_cast<unsigned>(std::atoi(argv[5])) : 300;

  // The built-in input method of Xlib: UTF-8 text for every keysym, no server needed.
  std::setlocale(LC_ALL, "");
  XSetLocaleModifiers("@im=none");
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xs_xtarget: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  const Window w = XCreateSimpleWindow(d, root, left, top, width, height, 0, BlackPixel(d, 0), WhitePixel(d, 0));
  XStoreName(d, w, "xs_xtarget");
  XClassHint hint{const_cast<char*>("xs_xtarget"), const_cast<char*>("XsXtarget")};
  XSetClassHint(d, w, &hint);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         StructureNotifyMask | FocusChangeMask | ExposureMask);
  Showing showing;
  double showAfterMs = -1;
  if (const char* paint = std::getenv("XSTARGET_PAINT")) {
    int after = 0;
    unsigned colour = 0;
    if (std::sscanf(paint, "%d:#%6x", &after, &colour) == 2) {
      showing.pending = Showing::Colour;
      showing.colour = colour;
      showAfterMs = after;
    }
  } else if (const char* picture = std::getenv("XSTARGET_PICTURE")) {
    int after = 0;
    if (std::sscanf(picture, "%d:%d,%d", &after, &showing.x, &showing.y) == 3) {
      showing.pending = Showing::Picture;
      showAfterMs = after;
    }
  }
  XIM im = XOpenIM(d, nullptr, nullptr, nullptr);
  XIC ic = im ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                          XNFocusWindow, w, nullptr)
              : nullptr;
  if (!ic) std::fprintf(stderr, "xs_xtarget: no input method; key text comes from XLookupString\n");
  XMapWindow(d, w);

  bool ready = false;
  int lastX = -100000, lastY = -100000;
  int cx = -100000, cy = -100000;
  unsigned cw = 0, ch = 0;
  for (;;) {
    if (showing.dueMs >= 0 && XPending(d) == 0) {
      const double left = showing.dueMs - MonotonicMs();
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      if (left <= 0 || poll(&fd, 1, static_cast<int>(left) + 1) == 0) {
        if (MonotonicMs() >= showing.dueMs) {
          showing.now = showing.pending;
          showing.dueMs = -1;
          Draw(d, w, showing);
          XSync(d, False);
          Write(0, "PAINTED");
        }
        continue;
      }
    }
    XEvent e;
    XNextEvent(d, &e);
    if (XFilterEvent(&e, None)) continue;
    switch (e.type) {
      case MappingNotify:
        // The player binds spare keycodes for characters the keymap lacks: read keys with the new
        // mapping from here on, as every well-behaved program does.
        XRefreshKeyboardMapping(&e.xmapping);
        break;
      case MapNotify:
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        break;
      case FocusIn:
        if (!ready) {
          ready = true;
          Write(0, "ready");
          if (showAfterMs >= 0) showing.dueMs = MonotonicMs() + showAfterMs;
        }
        break;
      case ConfigureNotify: {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
        if (x != cx || y != cy || static_cast<unsigned>(e.xconfigure.width) != cw ||
            static_cast<unsigned>(e.xconfigure.height) != ch) {
          cx = x;
          cy = y;
          cw = static_cast<unsigned>(e.xconfigure.width);
          ch = static_cast<unsigned>(e.xconfigure.height);
          Write(0, "Configure " + std::to_string(cx) + "," + std::to_string(cy) + " " + std::to_string(cw) + "x" +
                       std::to_string(ch));
        }
        break;
      }
      case KeyPress:
      case KeyRelease: {
        char buf[64];
        KeySym sym = NoSymbol;
        // The keysym as the modifiers make it; the text as the input method reads it.
        int n = XLookupString(&e.xkey, buf, sizeof buf, &sym, nullptr);
        std::string text = "-";
        if (e.type == KeyPress && ic) {
          Status status = 0;
          KeySym ignored = NoSymbol;
          n = Xutf8LookupString(ic, &e.xkey, buf, sizeof buf, &ignored, &status);
          if (status == XLookupChars || status == XLookupBoth) text = CodePoints(buf, n);
        } else if (e.type == KeyPress && n > 0) {
          text = CodePoints(buf, n);
        }
        Write(e.xkey.time, std::string(e.type == KeyPress ? "KeyPress" : "KeyRelease") +
                               " key=" + std::to_string(e.xkey.keycode) + " sym=" + SymName(sym) +
                               (e.type == KeyPress ? " text=" + text : ""));
        break;
      }
      case ButtonPress:
      case ButtonRelease:
        Write(e.xbutton.time, std::string(e.type == ButtonPress ? "ButtonPress" : "ButtonRelease") +
                                  " button=" + std::to_string(e.xbutton.button) + " root=" +
                                  std::to_string(e.xbutton.x_root) + "," + std::to_string(e.xbutton.y_root));
        break;
      case Expose:
        if (e.xexpose.count == 0) Draw(d, w, showing);
        break;
      case MotionNotify:
        if (e.xmotion.x_root != lastX || e.xmotion.y_root != lastY) {
          lastX = e.xmotion.x_root;
          lastY = e.xmotion.y_root;
          Write(e.xmotion.time, "Motion root=" + std::to_string(lastX) + "," + std::to_string(lastY));
        }
        break;
      default:
        break;
    }
  }
}
