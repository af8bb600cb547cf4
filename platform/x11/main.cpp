// xingsuo-play on X11: plays a macro file through XTEST. The exit code is the player's.
#include <string>
#include <vector>

#include "SignalPipe.h"
#include "X11PlayerSystem.h"
#include "player/ConsoleViews.h"
#include "player/Player.h"

int main(int argc, char** argv) {
  // First: a Ctrl+C from here on stops the run cleanly instead of ending the process.
  xs::x11::SignalPipe signals;
  xs::StdConsoleOut out;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  xs::x11::X11PlayerSystem system(signals);
  return xs::RunPlayer(args, out, system);
}
