// The modal questions: our input box built from its layout table, the system's Yes/No box and the
// common file dialogs (the classic ones: they can be filled from outside, which the black-box
// tests rely on).
#include "Dialogs.h"

#include <commdlg.h>

#include <vector>

#include "Controls.h"
#include "Failures.h"
#include "Layout.h"
#include "MessagePump.h"
#include "WindowClass.h"

namespace xs::win {
namespace {

constexpr DWORD kBoxStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

struct InputState {
  bool done = false;
  std::optional<std::wstring> answer;
  UniqueFont font;
};

LRESULT CALLBACK InputBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      if (HIWORD(wp) != BN_CLICKED || !state) break;
      if (LOWORD(wp) == kInputOk) {
        state->answer = Ctl_GetText(GetDlgItem(hwnd, kInputText));
        state->done = true;
      } else if (LOWORD(wp) == kInputCancel) {
        state->done = true;
      }
      return 0;
    case WM_CLOSE:
      if (state) state->done = true;  // the close box and Esc cancel
      return 0;
    case WM_NCDESTROY: SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    default: break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Enter in the one-line box answers, as in a dialog (there is no dialog manager to do it).
LRESULT CALLBACK InputEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    PostMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(kInputOk, BN_CLICKED), 0);
    return 0;
  }
  if (msg == WM_CHAR && (wp == L'\r' || wp == L'\n')) return 0;  // no beep
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(w, InputEditProc, id);
  return DefSubclassProc(w, msg, wp, lp);
}

// The thread's windows that take input now: disabled while the box is up, as a task-modal
// message box does, and enabled again afterwards.
std::vector<HWND> DisableThreadWindows() {
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM list) -> BOOL {
        if (IsWindowVisible(w) && IsWindowEnabled(w)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND w : disabled) EnableWindow(w, FALSE);
  return disabled;
}

// The file dialogs' module is loaded at the first dialog, not with the program: under wine it
// cost 50-60 ms and 5 MiB of every start, for a dialog most starts never open. From the system's
// folder only, never from the program's.
using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);
FileDialogFn FileDialog(bool save) {
  static const HMODULE module = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    ReportFailure(L"LoadLibraryExW of comdlg32.dll");
    return nullptr;
  }
  const char* name = save ? "GetSaveFileNameW" : "GetOpenFileNameW";
  const auto fn = reinterpret_cast<FileDialogFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (!fn) ReportFailure(L"GetProcAddress of a file dialog");
  return fn;
}

std::optional<std::wstring> AskPath(HWND owner, const std::wstring& defaultName, bool save) {
  const FileDialogFn dialog = FileDialog(save);
  if (!dialog) return std::nullopt;
  static constexpr wchar_t kFilter[] = L"星梭宏文件 (*.json)\0*.json\0所有文件 (*.*)\0*.*\0";
  std::wstring buffer(32768, L'\0');
  buffer.replace(0, defaultName.size(), defaultName);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = L"json";
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = dialog(&ofn);
  if (!chosen) return std::nullopt;  // cancelled, or the dialog failed (CommDlgExtendedError)
  buffer.resize(wcslen(buffer.c_str()));
  return buffer;
}

}  // namespace

std::optional<std::wstring> AskTextBox(const std::wstring& prompt, const std::wstring& initial) {
  if (!RegisterTopLevelClass(kInputBoxClass, InputBoxProc)) return std::nullopt;
  InputState state;
  const std::vector<HWND> disabled = DisableThreadWindows();
  const HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kInputBoxClass, L"星梭", kBoxStyle,
                                   CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, ThisModule(), &state);
  if (box) {
    const UINT dpi = GetDpiForWindow(box);
    state.font = MakeUiFont(dpi);
    if (!CreateControls(box, InputBoxLayout(), dpi, state.font.get())) ReportFailure(L"the controls of the name box");
    Ctl_SetText(GetDlgItem(box, kInputPrompt), prompt);
    const HWND edit = GetDlgItem(box, kInputText);
    Ctl_SetText(edit, initial);
    SetWindowSubclass(edit, InputEditProc, 1, 0);
    SizeAndCentre(box, kInputBoxSize);
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    SetFocus(edit);
    EditCtl_Select(edit, 0, -1);
    MSG msg;
    while (!state.done) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
        state.answer.reset();
        break;
      }
      DispatchOne(msg);
    }
  }
  // Enabled before the box goes, so the system gives the activation back to one of them.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (box) DestroyWindow(box);
  return state.answer;
}

bool AskYesNoBox(const std::wstring& question) {
  return MessageBoxW(nullptr, question.c_str(), L"信息：", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

std::optional<std::wstring> AskOpenPath(HWND owner) { return AskPath(owner, L"", false); }

std::optional<std::wstring> AskSavePath(HWND owner, const std::wstring& defaultName) {
  return AskPath(owner, defaultName, true);
}

}  // namespace xs::win
