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
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(xs::win::Narrow(argv[i]));
  xs::StdConsoleOut out;
  xs::win::ConsolePlayerSystem system;
  return xs::RunPlayer(args, out, system);
}
