#pragma once
// WindowSystem on X: processes from /proc, top-level windows from the window manager's
// _NET_CLIENT_LIST (or the root's children where no window manager keeps one), their process
// from _NET_WM_PID, and moves through _NET_MOVERESIZE_WINDOW where the window manager offers it.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "X11Connection.h"
#include "ports/WindowSystem.h"

namespace xs::x11 {

class X11WindowSystem final : public xs::WindowSystem {
 public:
  // procRoot: the proc file system (a test may give a folder of its own).
  explicit X11WindowSystem(X11Connection& connection, std::string procRoot = "/proc");

  std::optional<std::vector<ProcessEntry>> Processes() override;
  std::vector<WindowHandle> TopLevelWindows() override;
  bool IsWindow(WindowHandle w) override;
  bool IsVisible(WindowHandle w) override;
  uint32_t ProcessIdOf(WindowHandle w) override;
  std::string WindowTitle(WindowHandle w) override;
  // The outer rectangle: the window with its border and, under a window manager, its frame.
  std::optional<ScreenRect> GetRect(WindowHandle w) override;
  bool Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) override;
  WindowHandle TopLevelWindowAt(int32_t x, int32_t y) override;
  WindowHandle ForegroundWindow() override;
  uint32_t OwnProcessId() override;

 private:
  struct Extents {
    long left = 0, right = 0, top = 0, bottom = 0;
  };
  std::vector<unsigned long> CardinalsOf(Window w, Atom property, Atom type);
  bool ManagerSupports(Atom feature);
  Extents FrameExtentsOf(Window w);

  X11Connection& connection_;
  Display* display_;
  std::string procRoot_;
};

// The name a process is known by: /proc/PID/comm, or the file name of /proc/PID/exe where comm
// is cut at the kernel's 15 characters. Empty when the process is gone.
std::string ProcessNameOf(const std::string& procRoot, uint32_t pid);

}  // namespace xs::x11
