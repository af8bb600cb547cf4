// Processes from a toolhelp snapshot (names to UTF-8), top-level windows from EnumWindows (which
// walks the Z order from the top), and the window calls the placement code needs.
#include "Win32WindowSystem.h"

#include <windows.h>
#include <tlhelp32.h>

#include "Handles.h"
#include "Utf16.h"

namespace xs::win {
namespace {

HWND ToHwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }

BOOL CALLBACK CollectWindow(HWND w, LPARAM out) {
  reinterpret_cast<std::vector<WindowHandle>*>(out)->push_back(reinterpret_cast<WindowHandle>(w));
  return TRUE;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> Win32WindowSystem::Processes() {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  std::vector<ProcessEntry> out;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    out.push_back(ProcessEntry{entry.th32ProcessID, Narrow(entry.szExeFile)});
  }
  return out;
}

std::vector<WindowHandle> Win32WindowSystem::TopLevelWindows() {
  // One sweep as the system has it now; windows created or destroyed meanwhile are the caller's
  // to tolerate (IsWindow is asked for each).
  std::vector<WindowHandle> out;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool Win32WindowSystem::IsWindow(WindowHandle w) { return w != kNullWindow && ::IsWindow(ToHwnd(w)); }

bool Win32WindowSystem::IsVisible(WindowHandle w) { return IsWindow(w) && IsWindowVisible(ToHwnd(w)); }

uint32_t Win32WindowSystem::ProcessIdOf(WindowHandle w) {
  DWORD pid = 0;
  if (IsWindow(w)) GetWindowThreadProcessId(ToHwnd(w), &pid);
  return pid;
}

std::string Win32WindowSystem::WindowTitle(WindowHandle w) {
  if (!IsWindow(w)) return {};
  // For another process's window the system answers from its own copy of the title, without
  // sending that program a message: a hung program cannot hold the caller.
  const int length = GetWindowTextLengthW(ToHwnd(w));
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(ToHwnd(w), text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return Narrow(text);
}

std::optional<ScreenRect> Win32WindowSystem::GetRect(WindowHandle w) {
  RECT r;
  if (!IsWindow(w) || !GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
  return ScreenRect{r.left, r.top, r.right, r.bottom};
}

bool Win32WindowSystem::Move(WindowHandle w, int32_t x, int32_t y, int32_t width, int32_t height) {
  // kNoProcessWindow and stale handles are refused here rather than handed to the system.
  return IsWindow(w) && MoveWindow(ToHwnd(w), x, y, width, height, TRUE) != FALSE;
}

WindowHandle Win32WindowSystem::TopLevelWindowAt(int32_t x, int32_t y) {
  const HWND at = WindowFromPhysicalPoint(POINT{x, y});
  const HWND root = at != nullptr ? GetAncestor(at, GA_ROOT) : nullptr;
  // The desktop behind every window belongs to no program a user would place.
  if (root == nullptr || root == GetDesktopWindow() || root == GetShellWindow()) return kNullWindow;
  return reinterpret_cast<WindowHandle>(root);
}

WindowHandle Win32WindowSystem::ForegroundWindow() { return reinterpret_cast<WindowHandle>(GetForegroundWindow()); }

uint32_t Win32WindowSystem::OwnProcessId() { return GetCurrentProcessId(); }

}  // namespace xs::win
