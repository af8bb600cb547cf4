// Process entry of xingsuo.exe: common controls, the program, its message loop. The exit code is 1
// when the main window could not be made, 0 on every other way out (a store that cannot be opened
// included).
#include <windows.h>
#include <commctrl.h>

#include "Program.h"
#include "StorePath.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int cmdShow) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_HOTKEY_CLASS;
  InitCommonControlsEx(&icc);

  xs::win::Program program(xs::win::StorePath());
  return program.Run(cmdShow);
}
