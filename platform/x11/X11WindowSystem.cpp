// EWMH properties read with XGetWindowProperty inside an error trap: a window may close between
// the list and the next request, and that is an answer ("not a window"), not a fault.
#include "X11WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace xs::x11 {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCommLength = 15;  // TASK_COMM_LEN - 1

// Keeps only all-digit names, such as the per-process folders of /proc. The empty check matters
// because all_of over an empty string would be true.
bool IsDecimal(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The comm line is read with getline, so the newline the file ends with is dropped. An unreadable
// or empty file gives an empty name, which Processes takes as a process that has gone.
std::string ProcessNameOf(const std::string& procRoot, uint32_t pid) {
  const fs::path dir = fs::path(procRoot) / std::to_string(pid);
  std::string comm;
  {
    std::ifstream in(dir / "comm");
    if (!in || !std::getline(in, comm)) return {};
  }
  // A name shorter than kCommLength cannot have been cut, so there is no need to look at exe.
  if (comm.size() < kCommLength) return comm;
  // Possibly cut: the executable's own name, when it begins with what comm kept.
  std::error_code ec;
  const fs::path exe = fs::read_symlink(dir / "exe", ec);
  if (!ec) {
    const std::string name = exe.filename().string();
    // Only a longer exe name that begins with all of comm replaces it. For example, comm
    // "abcdefghijklmno" and exe ".../abcdefghijklmnopq" give the long name. An exe name that
    // differs, or a link that cannot be read (ec set), keeps comm.
    if (name.size() > comm.size() && name.compare(0, comm.size(), comm) == 0) return name;
  }
  return comm;
}

X11WindowSystem::X11WindowSystem(X11Connection& connection, std::string procRoot)
    : connection_(connection), display_(connection.Dpy()), procRoot_(std::move(procRoot)) {}

// Returns nullopt only when procRoot itself cannot be listed. Entries whose name comes back empty
// are skipped. The result is sorted by pid, since directory order is unspecified.
std::optional<std::vector<ProcessEntry>> X11WindowSystem::Processes() {
  std::error_code ec;
  fs::directory_iterator it(procRoot_, ec);
  if (ec) return std::nullopt;
  std::vector<ProcessEntry> out;
  for (const fs::directory_entry& entry : it) {
    const std::string pidText = entry.path().filename().string();
    // At most 9 digits keeps the value below 10^9, so strtoul's result fits in uint32_t without
    // wrapping.
    if (!IsDecimal(pidText) || pidText.size() > 9) continue;
    const auto pid = static_cast<uint32_t>(std::strtoul(pidText.c_str(), nullptr, 10));
    std::string name = ProcessNameOf(procRoot_, pid);
    if (!name.empty()) out.push_back({pid, std::move(name)});
  }
  std::sort(out.begin(), out.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return out;
}

// Returns the property's values, or an empty vector on any error, missing property, other type or
// a format other than 32. Callers treat empty as absent. The length argument counts 32-bit units,
// so up to 1 << 20 values are fetched.
std::vector<unsigned long> X11WindowSystem::CardinalsOf(Window w, Atom property, Atom type) {
  std::vector<unsigned long> values;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XErrorTrap trap(display_);
  const int status = XGetWindowProperty(display_, w, property, 0, 1 << 20, False, type, &actualType, &format,
                                        &count, &after, &data);
  if (!trap.Failed() && status == Success && data != nullptr && actualType == type && format == 32) {
    // Format 32 arrives as an array of long, whatever long's size.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    // For format 32, count is the number of items, each held in one unsigned long.
    values.assign(longs, longs + count);
  }
  // The buffer is freed whenever Xlib handed one back, including when the checks above rejected
  // it.
  if (data) XFree(data);
  return values;
}

bool X11WindowSystem::ManagerSupports(Atom feature) {
  // Only a running window manager acts on the messages it lists: its check window must exist
  // and point at itself.
  const Atom check = connection_.Intern("_NET_SUPPORTING_WM_CHECK");
  const auto wm = CardinalsOf(connection_.Root(), check, XA_WINDOW);
  if (wm.empty()) return false;
  // A check window left behind by a window manager that has exited is gone, or no longer names
  // itself. The trap in CardinalsOf then makes this empty, and nothing is treated as supported.
  const auto self = CardinalsOf(static_cast<Window>(wm[0]), check, XA_WINDOW);
  if (self.empty() || self[0] != wm[0]) return false;
  const auto supported = CardinalsOf(connection_.Root(), connection_.Intern("_NET_SUPPORTED"), XA_ATOM);
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::vector<WindowHandle> X11WindowSystem::TopLevelWindows() {
  const Window root = connection_.Root();
  // Bottom to top in the stacking list; the port wants the topmost first.
  auto list = CardinalsOf(root, connection_.Intern("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
  // _NET_CLIENT_LIST is in mapping order rather than stacking order. Reversed, it puts the most
  // recently mapped window first, not the topmost.
  if (list.empty()) list = CardinalsOf(root, connection_.Intern("_NET_CLIENT_LIST"), XA_WINDOW);
  std::vector<WindowHandle> out;
  if (!list.empty()) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) out.push_back(static_cast<WindowHandle>(*it));
    return out;
  }
  // No window manager keeps a list: the root's children are the top-level windows, bottom first.
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XErrorTrap trap(display_);
  if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) && !trap.Failed()) {
    // Counting down puts children[count - 1], the top of the stack, first. A count of zero leaves
    // the list empty.
    for (unsigned i = count; i > 0; --i) out.push_back(static_cast<WindowHandle>(children[i - 1]));
  }
  if (children) XFree(children);
  return out;
}

bool X11WindowSystem::IsWindow(WindowHandle w) {
  // The sentinel handles never reach the server.
  if (w == kNullWindow || w == kNoProcessWindow) return false;
  XWindowAttributes a;
  XErrorTrap trap(display_);
  const Status ok = XGetWindowAttributes(display_, static_cast<Window>(w), &a);
  return !trap.Failed() && ok != 0;
}

bool X11WindowSystem::IsVisible(WindowHandle w) {
  if (w == kNullWindow || w == kNoProcessWindow) return false;
  XWindowAttributes a;
  XErrorTrap trap(display_);
  const Status ok = XGetWindowAttributes(display_, static_cast<Window>(w), &a);
  // IsViewable needs the window and all its ancestors mapped. InputOnly windows have no pixels, so
  // they never count as visible.
  return !trap.Failed() && ok != 0 && a.map_state == IsViewable && a.c_class == InputOutput;
}

uint32_t X11WindowSystem::ProcessIdOf(WindowHandle w) {
  if (w == kNullWindow || w == kNoProcessWindow) return 0;
  const auto pid = CardinalsOf(static_cast<Window>(w), connection_.Intern("_NET_WM_PID"), XA_CARDINAL);
  // 0 stands for "unknown" both for the sentinels and for windows without _NET_WM_PID.
  return pid.empty() ? 0 : static_cast<uint32_t>(pid[0]);
}

std::string X11WindowSystem::WindowTitle(WindowHandle w) {
  if (w == kNullWindow || w == kNoProcessWindow) return {};
  const auto window = static_cast<Window>(w);
  const Atom utf8 = connection_.Intern("UTF8_STRING");
  {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XErrorTrap trap(display_);
    const int status = XGetWindowProperty(display_, window, connection_.Intern("_NET_WM_NAME"), 0, 1 << 16, False,
                                          utf8, &actualType, &format, &count, &after, &data);
    std::string title;
    const bool found = !trap.Failed() && status == Success && data != nullptr && actualType == utf8 && format == 8;
    // For format 8, count is the byte count, so the title does not rely on a terminating null.
    if (found) title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (found) return title;
  }
  // No EWMH name: WM_NAME, in whatever encoding the program set it (Latin-1, compound text),
  // converted to UTF-8 by Xlib.
  XTextProperty property{};
  XErrorTrap trap(display_);
  if (!XGetWMName(display_, window, &property) || trap.Failed() || property.value == nullptr) {
    if (property.value) XFree(property.value);
    return {};
  }
  std::string title;
  char** list = nullptr;
  int count = 0;
  // A negative result is failure. A non-negative one is the number of characters that could not be
  // converted, so partial conversions are kept. Several strings are joined with no separator.
  if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && list != nullptr) {
    for (int i = 0; i < count; ++i) title += list[i];
    XFreeStringList(list);
  }
  XFree(property.value);
  return title;
}

X11WindowSystem::Extents X11WindowSystem::FrameExtentsOf(Window w) {
  const auto e = CardinalsOf(w, connection_.Intern("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  // Values come left, right, top, bottom. Fewer than four means no frame, so all extents stay
  // zero.
  if (e.size() < 4) return {};
  return {static_cast<long>(e[0]), static_cast<long>(e[1]), static_cast<long>(e[2]), static_cast<long>(e[3])};
}

std::optional<ScreenRect> X11WindowSystem::GetRect(WindowHandle w) {
  if (w == kNullWindow || w == kNoProcessWindow) return std::nullopt;
  const auto window = static_cast<Window>(w);
  XWindowAttributes a;
  int x = 0, y = 0;
  Window child = 0;
  XErrorTrap trap(display_);
  if (!XGetWindowAttributes(display_, window, &a) ||
      !XTranslateCoordinates(display_, window, connection_.Root(), 0, 0, &x, &y, &child) || trap.Failed()) {
    return std::nullopt;
  }
  const Extents f = FrameExtentsOf(window);
  const long bw = a.border_width;
  // Right and bottom are exclusive. For example, a window at (100, 50) of 200 × 100 with border 1
  // and extents 2, 2, 20, 2 gives left 97, top 29, right 303 and bottom 153.
  return ScreenRect{static_cast<int32_t>(x - bw - f.left), static_cast<int32_t>(y - bw - f.top),
                    static_cast<int32_t>(x + a.width + bw + f.right), static_cast<int32_t>(y + a.height + bw + f.bottom)};
}

bool X11WindowSystem::Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (w == kNullWindow || w == kNoProcessWindow) return false;
  const auto window = static_cast<Window>(w);
  const auto now = GetRect(w);
  if (!now) return false;
  // The size asked for is the outer one, compared with the current outer rectangle; only a change
  // there counts as a resize.
  const bool resize = width != now->right - now->left || height != now->bottom - now->top;
  const Extents f = FrameExtentsOf(window);
  XWindowAttributes a;
  {
    XErrorTrap trap(display_);
    if (!XGetWindowAttributes(display_, window, &a) || trap.Failed()) return false;
  }
  // Frame and both borders are taken off to get the client size the requests carry. For example,
  // outer width 306 with extents 2 + 2 and border 1 gives 300.
  const int clientWidth = static_cast<int>(width - f.left - f.right - 2 * a.border_width);
  const int clientHeight = static_cast<int>(height - f.top - f.bottom - 2 * a.border_width);
  // A pure move skips this check, so a window already smaller than its frame can still be moved.
  if (resize && (clientWidth < 1 || clientHeight < 1)) return false;

  const Atom moveResize = connection_.Intern("_NET_MOVERESIZE_WINDOW");
  XErrorTrap trap(display_);
  if (ManagerSupports(moveResize)) {
    // The window manager places the frame: north-west gravity puts its outer corner at (x, y).
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = moveResize;
    e.xclient.format = 32;
    constexpr long kNorthWest = 1, kX = 1 << 8, kY = 1 << 9, kWidth = 1 << 10, kHeight = 1 << 11;
    constexpr long kFromPager = 2L << 12;  // a tool acting for the user, not the program itself
    // Gravity sits in the low byte, then the flags for x, y, width and height, with the source in
    // bits 12–13. Width and height are flagged only on a resize, so a pure move leaves the size to
    // the manager.
    e.xclient.data.l[0] = kNorthWest | kX | kY | (resize ? kWidth | kHeight : 0) | kFromPager;
    e.xclient.data.l[1] = x;
    e.xclient.data.l[2] = y;
    e.xclient.data.l[3] = clientWidth;
    e.xclient.data.l[4] = clientHeight;
    // The message goes to the root with the redirect masks so that the window manager receives it.
    // No reply is awaited, so the result reflects only the trap, not whether the window actually
    // moved.
    XSendEvent(display_, connection_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else if (resize) {
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(clientWidth), static_cast<unsigned>(clientHeight));
  } else {
    // Without a window manager a top-level window's position is its border's outer corner.
    XMoveWindow(display_, window, x, y);
  }
  return !trap.Failed();
}

// The topmost visible client window whose frame holds the point.
WindowHandle X11WindowSystem::TopLevelWindowAt(int32_t x, int32_t y) {
  // Relies on TopLevelWindows listing the topmost first, so the first hit is the window seen at
  // the point.
  for (const WindowHandle w : TopLevelWindows()) {
    if (!IsVisible(w)) continue;
    const auto r = GetRect(w);
    if (r && x >= r->left && x < r->right && y >= r->top && y < r->bottom) return w;
  }
  return kNullWindow;
}

// The window manager's active window (EWMH); none without a window manager that keeps one.
WindowHandle X11WindowSystem::ForegroundWindow() {
  const auto active = CardinalsOf(connection_.Root(), connection_.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  // Returns kNullWindow when the property is absent or cannot be read.
  return active.empty() ? kNullWindow : static_cast<WindowHandle>(active[0]);
}

// The caller's own process, for telling its windows apart from others'.
uint32_t X11WindowSystem::OwnProcessId() { return static_cast<uint32_t>(getpid()); }

}  // namespace xs::x11
