// The console control handler runs on a thread of its own: it only posts the stop to the
// message-only window, so the stop runs on the GUI thread like F4 (the synth is not thread-safe).
#include "ConsolePlayerSystem.h"

#include "Utf16.h"
#include "WindowClass.h"
#include "player/Format.h"
#include "player/Texts.h"

namespace xs::win {
namespace {

constexpr wchar_t kClassName[] = L"XsPlayerMessages";
constexpr UINT kStopMessage = WM_APP + 1;  // wParam: the StopSignal

// The window the handler posts to, and the event a console close waits on (the process ends as
// soon as the handler returns from CTRL_CLOSE_EVENT).
HWND g_stopWindow = nullptr;
HANDLE g_released = nullptr;

BOOL WINAPI OnConsoleControl(DWORD type) {
  const bool interrupt = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT;
  const StopSignal signal = interrupt ? StopSignal::Interrupt : StopSignal::Terminate;
  if (g_stopWindow == nullptr || !PostMessageW(g_stopWindow, kStopMessage, static_cast<WPARAM>(signal), 0))
    return FALSE;  // the system's default: end the process
  if (!interrupt && g_released != nullptr) WaitForSingleObject(g_released, 4000);
  return TRUE;
}

std::string SystemErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring s = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(code);
  if (text) LocalFree(text);
  while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r' || s.back() == L' ')) s.pop_back();
  return Narrow(s);
}

}  // namespace

bool ConsolePlayerSystem::Connect(std::string& error) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = Proc;
  wc.hInstance = ThisModule();
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = Format(texts::kNoConsoleWindow, SystemErrorText(GetLastError()).c_str());
    return false;
  }
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), this);
  if (window_ == nullptr) {
    error = Format(texts::kNoConsoleWindow, SystemErrorText(GetLastError()).c_str());
    return false;
  }
  loop_.SetMainWindow(window_);
  hotKeys_.SetMainWindow(window_);
  g_stopWindow = window_;
  g_released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  handlerInstalled_ = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
  return true;
}

ConsolePlayerSystem::~ConsolePlayerSystem() {
  g_stopWindow = nullptr;
  if (g_released) SetEvent(g_released);
  if (handlerInstalled_) SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ConsolePlayerSystem::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ConsolePlayerSystem*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  PlayerEvents* events = self ? self->events_ : nullptr;
  switch (msg) {
    case WM_HOTKEY:
      if (events) events->OnHotKey(static_cast<int>(wp));
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimerId && events) events->OnTimerTick();
      return 0;
    case kStopMessage:
      if (events) events->OnStopSignal(static_cast<StopSignal>(wp));
      return 0;
    default:
      return DefWindowProcW(w, msg, wp, lp);
  }
}

}  // namespace xs::win
