// The program's start: the main window made and attached to the ports that need it, the core's
// start-up run, then the message loop until the main window is gone.
#include "Program.h"

#include "MessagePump.h"

namespace xs::win {

Program::Program(std::string storePath)
    : app_(Ports{views_, hotKeys_, loop_, input_, windows_, clock_}, std::move(storePath)),
      editors_(app_, views_),
      main_(app_, views_, editors_) {}

bool Program::Start() {
  if (!main_.Create()) return false;
  loop_.SetMainWindow(main_.Hwnd());
  hotKeys_.SetMainWindow(main_.Hwnd());
  if (!main_.Start()) {
    main_.Destroy();
    return false;
  }
  return true;
}

void Program::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchOne(msg);
}

}  // namespace xs::win
