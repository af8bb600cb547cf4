// Mouse buttons and keys through SendInput, the cursor through SetCursorPos and
// GetPhysicalCursorPos (the process is per-monitor DPI aware, so these are physical pixels).
#include "Win32InputBackend.h"

#include <vector>

namespace xs::win {
namespace {

// Keys whose scan code carries the 0xE0 prefix on a standard keyboard. The layout's own answer
// (MAPVK_VK_TO_VSC_EX) is trusted too, but some layouts and older systems leave the prefix out.
bool IsExtendedKey(BYTE vk) {
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_RCONTROL: case VK_RMENU: case VK_NUMLOCK: case VK_DIVIDE: case VK_SNAPSHOT:
    case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    default:
      return false;
  }
}

// Scan codes of the standard keyboard for keys that a layout may leave unmapped (wine's maps the
// keypad digits to nothing); a receiver that reads scan codes would otherwise see no key.
UINT StandardScanCode(BYTE vk) {
  static constexpr UINT kKeypadDigits[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return kKeypadDigits[vk - VK_NUMPAD0];
  return 0;
}

DWORD ButtonFlag(MouseButtonCode button, bool down) {
  switch (button) {
    case MouseButtonCode::Right: return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case MouseButtonCode::Middle: return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    case MouseButtonCode::Left: break;
  }
  return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
}

}  // namespace

INPUT KeyInput(BYTE virtualKey, bool down) {
  UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC_EX);
  if (scan == 0) scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  if (scan == 0) scan = StandardScanCode(virtualKey);
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = virtualKey;  // never 0 for a real key: a scan code alone arrives as key 0 on some systems
  in.ki.wScan = static_cast<WORD>(scan & 0xFF);
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  if (IsExtendedKey(virtualKey) || (scan & 0xFF00) == 0xE000) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  return in;
}

bool Win32InputBackend::SetCursorPos(int32_t x, int32_t y) { return ::SetCursorPos(x, y) != 0; }

ScreenPoint Win32InputBackend::CursorPos() {
  POINT p = {};
  if (!GetPhysicalCursorPos(&p)) GetCursorPos(&p);
  return ScreenPoint{p.x, p.y};
}

size_t Win32InputBackend::SendMouse(std::span<const MouseEvent> events) {
  if (events.empty()) return 0;
  std::vector<INPUT> inputs;
  inputs.reserve(events.size());
  for (const MouseEvent& e : events) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = ButtonFlag(e.button, e.down);  // no move: the click lands where the cursor is
    inputs.push_back(in);
  }
  return send(inputs);
}

size_t Win32InputBackend::SendKeys(std::span<const KeyEvent> events) {
  if (events.empty()) return 0;
  std::vector<INPUT> inputs;
  inputs.reserve(events.size());
  for (const KeyEvent& e : events) inputs.push_back(KeyInput(e.virtualKey, e.down));
  return send(inputs);
}

size_t Win32InputBackend::SendWheel(int32_t delta) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = static_cast<DWORD>(delta);  // signed in an unsigned field, as documented
  return send(std::span<INPUT>(&in, 1));
}

size_t Win32InputBackend::SendText(std::u32string_view text) {
  // Each UTF-16 unit is pressed and released as a Unicode key event; a character beyond the BMP is
  // its surrogate pair, which the receiving window gets as two WM_CHARs.
  std::vector<INPUT> inputs;
  std::vector<size_t> charEnds;  // inputs.size() after each character
  inputs.reserve(text.size() * 4);
  for (const char32_t c : text) {
    wchar_t units[2];
    size_t n = 1;
    if (c >= 0x10000) {
      units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      n = 2;
    } else {
      units[0] = static_cast<wchar_t>(c);
    }
    for (size_t i = 0; i < n; ++i) {
      for (const bool down : {true, false}) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<WORD>(units[i]);
        in.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
        inputs.push_back(in);
      }
    }
    charEnds.push_back(inputs.size());
  }
  if (inputs.empty()) return 0;
  const UINT sent = send(inputs);
  size_t chars = 0;
  while (chars < charEnds.size() && charEnds[chars] <= sent) ++chars;
  return chars;
}

int Win32InputBackend::DoubleClickTimeMs() { return static_cast<int>(GetDoubleClickTime()); }

}  // namespace xs::win
