// xingsuo-play.exe: plays a macro file from the console with the program's own Windows adapters.
// Standard output carries UTF-8; the exit code is the player's.
#include <windows.h>

#include <string>
#include <vector>

#include "ConsolePlayerSystem.h"
#include "Utf16.h"
#include "player/ConsoleViews.h"
#include "player/Player.h"

int wmain(int argc, wchar_t** argv) {
  // The log lines are UTF-8; a console shows them as such, a pipe or file gets the bytes.
  SetConsoleOutputCP(CP_UTF8);
  // Physical pixels, as the window program has them through its manifest: on a monitor scaled
  // above 100 % the rows' points and the waits' looks at the screen must not be scaled. Asked
  // for by name, as systems before Windows 10 1703 lack it.
  using SetAwareness = BOOL(WINAPI*)(HANDLE);
  if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
    if (auto set = reinterpret_cast<SetAwareness>(
            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))) {
      set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));  // per monitor, version 2
    }
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(xs::win::Narrow(argv[i]));
  xs::StdConsoleOut out;
  xs::win::ConsolePlayerSystem system;
  return xs::RunPlayer(args, out, system);
}
