// xstarget: a plain window that writes down every mouse button and key message it receives, so
// the acceptance scenarios can see what a playback really delivered.
//   xstarget.exe <record-file> [left top width height]
// One line per message, handed to the file at once (the scenario reads it while we run), stamped
// with the performance counter when the message is dispatched (the message's own time counts whole
// ticks of the tick count, too coarse for the timing benchmarks):
//   <ms since start> WM_LBUTTONDOWN client=<x>,<y> screen=<x>,<y>[ mk=ctrl,shift]
//     (mk= only on a button message with Ctrl or Shift held, as the message's own flags say)
//   <ms since start> WM_KEYDOWN vk=<n> scan=<n> ext=<0|1>
//   <ms since start> WM_MOUSEWHEEL delta=<n> screen=<x>,<y>
// Mouse moves are written only when the position changed since the last written move.
// For the wait rows, the window can change what it shows at a moment of its own:
//   XSTARGET_PAINT=<ms>:#RRGGBB    the whole client area turns that colour <ms> after start
//   XSTARGET_PICTURE=<ms>:<x>,<y>  the test picture appears with its corner at client <x>,<y>:
//                                  32x32 of #123456 with a 16x16 #FEDCBA square in its middle
// and writes "<ms since start> PAINTED" once the change is on the screen.
// The first line, "<ms> ready hwnd=<n> pid=<n> unix=<ms>", gives the wall clock (ms since 1970) at
// the stamps' 0, so a scenario can tell when a message came by the clock (a timed start).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HANDLE g_record = INVALID_HANDLE_VALUE;
LARGE_INTEGER g_start{}, g_freq{};
long long g_startUnixMs = 0;
POINT g_lastMove{-100000, -100000};

constexpr UINT_PTR kPaintTimer = 7;
enum class Show { Plain, Colour, Picture };
Show g_show = Show::Plain;
Show g_pending = Show::Plain;
COLORREF g_colour = 0;
POINT g_picture{0, 0};

void Write(const std::string& line) {
  if (g_record == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ",
                static_cast<double>(now.QuadPart - g_start.QuadPart) * 1000.0 / static_cast<double>(g_freq.QuadPart));
  const std::string s = stamp + line + "\n";
  DWORD done = 0;
  WriteFile(g_record, s.data(), static_cast<DWORD>(s.size()), &done, nullptr);
}

const char* MouseName(UINT msg) {
  switch (msg) {
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK: return "WM_MBUTTONDBLCLK";
    default: return nullptr;
  }
}

const char* KeyName(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    default: return nullptr;
  }
}

LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (const char* name = MouseName(msg)) {
    POINT client{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    POINT screen = client;
    ClientToScreen(w, &screen);
    if (msg == WM_MOUSEMOVE) {
      if (screen.x == g_lastMove.x && screen.y == g_lastMove.y) return 0;
      g_lastMove = screen;
    }
    std::string held;
    if (msg != WM_MOUSEMOVE && (wp & MK_CONTROL)) held += "ctrl";
    if (msg != WM_MOUSEMOVE && (wp & MK_SHIFT)) held += held.empty() ? "shift" : ",shift";
    Write(std::string(name) + " client=" + std::to_string(client.x) + "," + std::to_string(client.y) +
          " screen=" + std::to_string(screen.x) + "," + std::to_string(screen.y) + (held.empty() ? "" : " mk=" + held));
    return 0;
  }
  if (const char* name = KeyName(msg)) {
    Write(std::string(name) + " vk=" + std::to_string(wp) + " scan=" + std::to_string((lp >> 16) & 0xFF) +
          " ext=" + std::to_string((lp >> 24) & 1));
    // Alt combinations must not open the system menu and swallow what follows.
    return 0;
  }
  switch (msg) {
    case WM_TIMER:
      if (wp != kPaintTimer) return DefWindowProcW(w, msg, wp, lp);
      KillTimer(w, kPaintTimer);
      g_show = g_pending;
      InvalidateRect(w, nullptr, TRUE);
      UpdateWindow(w);
      GdiFlush();
      Write("PAINTED");
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT all;
      GetClientRect(w, &all);
      FillRect(dc, &all, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
      auto fill = [dc](int l, int t, int r, int b, COLORREF c) {
        RECT rc{l, t, r, b};
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
      };
      if (g_show == Show::Colour) fill(all.left, all.top, all.right, all.bottom, g_colour);
      if (g_show == Show::Picture) {
        fill(g_picture.x, g_picture.y, g_picture.x + 32, g_picture.y + 32, RGB(0x12, 0x34, 0x56));
        fill(g_picture.x + 8, g_picture.y + 8, g_picture.x + 24, g_picture.y + 24, RGB(0xFE, 0xDC, 0xBA));
      }
      EndPaint(w, &ps);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // lParam of a wheel message is already in screen coordinates.
      Write("WM_MOUSEWHEEL delta=" + std::to_string(static_cast<short>(HIWORD(wp))) + " screen=" +
            std::to_string(static_cast<short>(LOWORD(lp))) + "," + std::to_string(static_cast<short>(HIWORD(lp))));
      return 0;
    }
    case WM_CHAR: Write("WM_CHAR ch=" + std::to_string(wp)); return 0;
    case WM_SETFOCUS: Write("WM_SETFOCUS"); return 0;
    case WM_KILLFOCUS: Write("WM_KILLFOCUS"); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(w, msg, wp, lp);
  }
}

}  // namespace

// A console-subsystem entry (the build links every tool with -municode and no -mwindows); the
// window works the same.
int wmain(int argc, wchar_t** argv) {
  QueryPerformanceFrequency(&g_freq);
  FILETIME wall{};
  // The precise clock: the plain one may count in steps of several ms (under wine it does), and a
  // bench lines this start up with clocks outside the target.
  GetSystemTimePreciseAsFileTime(&wall);
  QueryPerformanceCounter(&g_start);
  // 100 ns units since 1601 to ms since 1970.
  g_startUnixMs = static_cast<long long>(((static_cast<unsigned long long>(wall.dwHighDateTime) << 32) |
                                          wall.dwLowDateTime) / 10000ULL) - 11644473600000LL;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (argc >= 2) {
    g_record = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  int x = 300, y = 200, width = 400, height = 300;
  if (argc >= 6) {
    x = _wtoi(argv[2]);
    y = _wtoi(argv[3]);
    width = _wtoi(argv[4]);
    height = _wtoi(argv[5]);
  }

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"XsTargetWindow";
  RegisterClassExW(&wc);
  const HWND w = CreateWindowExW(0, wc.lpszClassName, L"XsTarget", WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr,
                                 nullptr, instance, nullptr);
  if (!w) return 1;
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  if (const char* paint = std::getenv("XSTARGET_PAINT")) {
    unsigned colour = 0;
    int after = 0;
    if (std::sscanf(paint, "%d:#%6x", &after, &colour) == 2) {
      g_pending = Show::Colour;
      g_colour = RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
      SetTimer(w, kPaintTimer, static_cast<UINT>(after), nullptr);
    }
  } else if (const char* picture = std::getenv("XSTARGET_PICTURE")) {
    int after = 0;
    if (std::sscanf(picture, "%d:%ld,%ld", &after, &g_picture.x, &g_picture.y) == 3) {
      g_pending = Show::Picture;
      SetTimer(w, kPaintTimer, static_cast<UINT>(after), nullptr);
    }
  }
  Write("ready hwnd=" + std::to_string(reinterpret_cast<INT_PTR>(w)) + " pid=" + std::to_string(GetCurrentProcessId()) +
        " unix=" + std::to_string(g_startUnixMs));

  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (g_record != INVALID_HANDLE_VALUE) CloseHandle(g_record);
  return 0;
}
