#pragma once
// Finds a running program by executable name and its main window, and shows where it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Views.h"
#include "ports/WindowSystem.h"

namespace xs {

// Executable names match when, without a trailing ".exe", they differ at most in the case of the
// ASCII letters A to Z; every other byte (all bytes of a multi-byte character among them) must be
// equal.
bool SameProcessName(std::string_view a, std::string_view b);

struct WindowRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

class WindowLocator {
 public:
  // The lookup is one sweep over the current window list, which takes well under a millisecond:
  // it dispatches no messages, so no handler can run nested inside it.
  WindowLocator(WindowSystem& system, Views& views);

  std::vector<std::string> ListProcessNames();
  // 0 when none; ASCII case folding only, and a trailing ".exe" on either side is left out.
  uint32_t FindProcessId(std::string_view name);
  WindowHandle FindProcessWindow(uint32_t pid);          // kNullWindow after one full sweep
  WindowHandle FindWindowOfProcessName(std::string_view name);  // kNoProcessWindow when no process
  WindowRect ReadWindowRect(WindowHandle w);             // all 0 when w is not a window
  std::string ChosenProcessName();                       // entry at the selection of 组合框1

  void RefreshProcessList();   // "刷新进程表"
  void ShowWindowPosition();   // "刷新进程坐标": top edge beside 坐标X, left edge beside 坐标Y

 private:
  WindowSystem& system_;
  Views& views_;
};

}  // namespace xs
