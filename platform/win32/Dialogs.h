#pragma once
// The modal questions of the Views port: the input box (a small window of ours, task-modal like
// the message box), the Yes/No question, and the system's open and save dialogs for macro files.
// Each runs a message loop of its own, so handlers may run nested inside it.
#include <windows.h>

#include <optional>
#include <string>

namespace xs::win {

inline constexpr wchar_t kInputBoxClass[] = L"XsInputBox";

// nullopt when cancelled (the button, the close box, Esc) or when the box could not be made.
std::optional<std::wstring> AskTextBox(const std::wstring& prompt, const std::wstring& initial);
bool AskYesNoBox(const std::wstring& question);
// owner: the window the dialog belongs to (nullptr for none).
std::optional<std::wstring> AskOpenPath(HWND owner);
std::optional<std::wstring> AskSavePath(HWND owner, const std::wstring& defaultName);

}  // namespace xs::win
