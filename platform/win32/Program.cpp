// The program's start: the main window made and attached to the ports that need it, the core's
// start-up run, then the message loop until the main window is gone.
#include "Program.h"

#include "ConsoleError.h"
#include "MessagePump.h"
#include "app/Texts.h"

namespace xs::win {

Program::Program(std::string storePath)
    : app_(Ports{views_, hotKeys_, loop_, input_, windows_, clock_, hooks_}, std::move(storePath)),
      editors_(app_, views_),
      main_(app_, views_, editors_) {
  app_.SetScreenReader(&screen_);
}

Program::StartResult Program::Start() {
  if (!main_.Create()) {
    views_.ShowMessage(texts::kMainWindowFailed, MessageIcon::Error);
    return StartResult::WindowFailed;
  }
  loop_.SetMainWindow(main_.Hwnd());
  hotKeys_.SetMainWindow(main_.Hwnd());
  if (!main_.Start()) {
    main_.Destroy();
    return StartResult::StoreRefused;
  }
  return StartResult::Ready;
}

void Program::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchOne(msg);
}

int Program::Run(int cmdShow, const LaunchRequest& request) {
  switch (Start()) {
    case StartResult::Ready: break;
    case StartResult::StoreRefused: return 0;
    case StartResult::WindowFailed: return 1;
  }
  // A play started from outside (a scheduler, a script) is meant for the window in front: this
  // window shows without taking the focus from it.
  const bool play = request.kind == LaunchRequest::Kind::Play;
  const bool shownNormally = cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOW || cmdShow == SW_SHOWDEFAULT;
  Show(play && shownNormally ? SW_SHOWNOACTIVATE : cmdShow);
  if (play) {
    const LaunchReply reply = main_.TakeLaunchRequest(request);
    if (ExitCodeOf(reply) != 0) WriteErrorLine(LaunchRefusalText(reply, request.name));
  }
  RunMessageLoop();
  return 0;
}

}  // namespace xs::win
