// Process entry of xingsuo.exe: the command line, one copy at a time, common controls, the
// program, its message loop. A start while a copy runs hands its request to that copy and ends:
// exit code 0 when it was done, 1 when not (a play: standard error says why; the window: a
// message box when the copy did not answer). Otherwise the exit code is 1 when the main window
// could not be made or the arguments were refused, 0 on every other way out (a store that cannot
// be opened included).
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ConsoleError.h"
#include "Program.h"
#include "SingleInstance.h"
#include "StorePath.h"
#include "Utf16.h"
#include "Win32Views.h"
#include "app/LaunchRequest.h"
#include "app/Texts.h"

namespace {

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int n = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!argv) return args;
  for (int i = 1; i < n; ++i) args.push_back(xs::win::Narrow(argv[i]));
  LocalFree(argv);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int cmdShow) {
  const xs::LaunchArgs args = xs::ParseLaunchArgs(Arguments());
  if (!args.request) {
    xs::win::WriteErrorLine(args.error);
    return 1;
  }
  const xs::LaunchRequest& request = *args.request;
  const bool play = request.kind == xs::LaunchRequest::Kind::Play;

  xs::win::InstanceLock lock;
  if (!lock.First()) {
    const xs::win::HandOverResult handed = xs::win::HandOver(request, lock);
    switch (handed.outcome) {
      case xs::win::HandOverResult::Outcome::Answered:
        if (play && xs::ExitCodeOf(handed.reply) != 0)
          xs::win::WriteErrorLine(xs::LaunchRefusalText(handed.reply, request.name));
        return xs::ExitCodeOf(handed.reply);
      case xs::win::HandOverResult::Outcome::NoAnswer:
        // A play never opens a box: it may run from a scheduler with nobody to close it.
        if (play) {
          xs::win::WriteErrorLine(xs::texts::kOtherCopyNoAnswer);
        } else {
          xs::win::Win32Views().ShowMessage(xs::texts::kOtherCopyNoAnswer, xs::MessageIcon::Error);
        }
        return 1;
      case xs::win::HandOverResult::Outcome::OtherEnded: break;  // this start is the copy now
    }
  }

  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_HOTKEY_CLASS;
  InitCommonControlsEx(&icc);

  xs::win::Program program(xs::win::StorePath());
  return program.Run(cmdShow, request);
}
