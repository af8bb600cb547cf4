// The notification-area icon: Shell_NotifyIconW on the main window, icons drawn at start-up, the
// menu built from the main window's button captions so it names the hot keys they name.
#include "TrayIcon.h"

#include <string>

#include "Controls.h"
#include "Failures.h"
#include "Layout.h"
#include "Utf16.h"
#include "app/Texts.h"

namespace xs::win {
namespace {

constexpr UINT kIconId = 1;
constexpr int kMenuShow = 1, kMenuExit = 2;

// A 16x16 square of one colour with a dark border: grey idle, green running, red recording.
HICON MakeIcon(COLORREF colour) {
  const HDC screen = GetDC(nullptr);
  const HBITMAP colourBits = CreateCompatibleBitmap(screen, 16, 16);
  const HBITMAP maskBits = CreateBitmap(16, 16, 1, 1, nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  HICON icon = nullptr;
  if (colourBits && maskBits && dc) {
    const HGDIOBJ old = SelectObject(dc, colourBits);
    const HBRUSH border = CreateSolidBrush(RGB(40, 40, 40));
    const HBRUSH fill = CreateSolidBrush(colour);
    RECT r{0, 0, 16, 16};
    FillRect(dc, &r, border);
    r = {2, 2, 14, 14};
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    DeleteObject(border);
    SelectObject(dc, maskBits);
    r = {0, 0, 16, 16};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // opaque everywhere
    SelectObject(dc, old);
    ICONINFO info{TRUE, 0, 0, maskBits, colourBits};
    icon = CreateIconIndirect(&info);
  }
  if (dc) DeleteDC(dc);
  if (maskBits) DeleteObject(maskBits);
  if (colourBits) DeleteObject(colourBits);
  ReleaseDC(nullptr, screen);
  return icon;
}

// Shell_NotifyIconW sends to the shell's tray window and waits: a tray that does not answer (wine
// without a desktop shell) would hold the GUI thread, which then handles no posted message. The
// icon is used only while the tray answers within a moment.
bool TrayAnswers() {
  const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  DWORD_PTR result = 0;
  return tray && SendMessageTimeoutW(tray, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 200, &result) != 0;
}

void CopyText(wchar_t* to, size_t size, const std::string& text) {
  lstrcpynW(to, Widen(text).c_str(), static_cast<int>(size));
}

}  // namespace

TrayIcon::~TrayIcon() {
  Remove();
  for (HICON& icon : icons_) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
}

void TrayIcon::Add(HWND main) {
  main_ = main;
  if (!icons_[0]) {
    icons_[0] = MakeIcon(RGB(150, 150, 150));
    icons_[1] = MakeIcon(RGB(40, 180, 60));
    icons_[2] = MakeIcon(RGB(220, 40, 40));
  }
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = main_;
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icons_[0];
  const TrayStatus status = app_.Tray();
  CopyText(data.szTip, std::size(data.szTip), status.tip);
  // Without a notification area (no shell) the program works on without its icon.
  added_ = TrayAnswers() && Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (!added_) ReportFailure(L"Shell_NotifyIconW NIM_ADD (no notification area answers)");
  shown_ = status;
}

void TrayIcon::Remove() {
  if (added_ && TrayAnswers()) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = main_;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
  added_ = false;
}

void TrayIcon::Modify(UINT flags, NOTIFYICONDATAW& data) {
  data.cbSize = sizeof data;
  data.hWnd = main_;
  data.uID = kIconId;
  data.uFlags = flags;
  if (added_ && TrayAnswers()) Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::Update() {
  if (!main_) return;
  const TrayStatus status = app_.Tray();
  if (!shown_ || !(*shown_ == status)) {
    NOTIFYICONDATAW data{};
    data.hIcon = icons_[static_cast<int>(status.look)];
    CopyText(data.szTip, std::size(data.szTip), status.tip);
    Modify(NIF_ICON | NIF_TIP, data);
    shown_ = status;
  }
  if (const auto balloon = app_.TakeBalloon()) {
    NOTIFYICONDATAW data{};
    CopyText(data.szInfo, std::size(data.szInfo), *balloon);
    CopyText(data.szInfoTitle, std::size(data.szInfoTitle), texts::kTitle);
    data.dwInfoFlags = NIIF_INFO;
    Modify(NIF_INFO, data);
  }
  const bool busy = status.look != TrayLook::Idle;
  if (busy && app_.HideToTray() && IsWindowVisible(main_)) {
    ShowWindow(main_, SW_HIDE);
    hiddenByUs_ = true;
  } else if (!busy && hiddenByUs_) {
    ShowMain();
  }
}

void TrayIcon::ShowMain() {
  hiddenByUs_ = false;
  ShowWindow(main_, SW_SHOW);
  if (IsIconic(main_)) ShowWindow(main_, SW_RESTORE);
  SetForegroundWindow(main_);
}

void TrayIcon::OnMessage(LPARAM event) {
  if (event == WM_LBUTTONDBLCLK) {
    ShowMain();
    return;
  }
  if (event != WM_RBUTTONUP && event != WM_CONTEXTMENU) return;
  const HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // The buttons' captions ("启动/F3") name the keys the user chose.
  const auto keyOf = [&](int id) {
    const std::wstring caption = Ctl_GetText(GetDlgItem(main_, id));
    const size_t slash = caption.find(L'/');
    return slash == std::wstring::npos ? std::wstring() : caption.substr(slash + 1);
  };
  AppendMenuW(menu, MF_STRING, kStart, (Widen(texts::kTrayStartPrefix) + keyOf(kStart)).c_str());
  AppendMenuW(menu, MF_STRING, kStop, (Widen(texts::kTrayStopPrefix) + keyOf(kStop)).c_str());
  AppendMenuW(menu, MF_STRING, kRecord, (Widen(texts::kTrayRecordPrefix) + keyOf(kRecord)).c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuShow, Widen(texts::kTrayShowWindow).c_str());
  AppendMenuW(menu, MF_STRING, kMenuExit, Widen(texts::kTrayExit).c_str());
  POINT at{};
  GetCursorPos(&at);
  // The menu closes when the user clicks elsewhere only if our window is the foreground one.
  SetForegroundWindow(main_);
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, main_, nullptr));
  DestroyMenu(menu);
  if (chosen == kMenuShow) {
    ShowMain();
  } else if (chosen == kMenuExit) {
    PostMessageW(main_, WM_CLOSE, 0, 0);
  } else if (chosen != 0) {
    // The same command as the button's click.
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(chosen, BN_CLICKED), 0);
  }
}

}  // namespace xs::win
