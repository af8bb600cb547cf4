// Standard error of xingsuo.exe, a window program: the inherited handle or the parent's console.
#include "ConsoleError.h"

#include <windows.h>

#include <string>

#include "Handles.h"
#include "Utf16.h"

namespace xs::win {
namespace {

bool WriteTo(HANDLE h, std::string_view utf8) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(h, &mode)) {
    // A console takes UTF-16 whatever its code page.
    const std::wstring wide = Widen(utf8);
    return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }
  if (GetFileType(h) == FILE_TYPE_UNKNOWN) return false;
  return WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) != 0;
}

}  // namespace

void WriteErrorLine(std::string_view utf8) {
  const std::string line = std::string(utf8) + "\r\n";
  if (WriteTo(GetStdHandle(STD_ERROR_HANDLE), line)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const UniqueHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
  WriteTo(console.get(), line);
  FreeConsole();
}

}  // namespace xs::win
