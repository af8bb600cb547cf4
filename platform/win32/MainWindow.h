#pragma once
// The main window: the command strip, the two tab pages, the StatusLog. It turns its messages
// into core calls.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "EditorWindows.h"
#include "Layout.h"
#include "TrayIcon.h"
#include "Win32EventLoop.h"
#include "Win32Views.h"
#include "app/App.h"

namespace xs::win {

inline constexpr wchar_t kMainWindowClass[] = L"XsMainWindow";

class MainWindow {
 public:
  MainWindow(App& app, Win32Views& views, EditorWindows& editors);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Makes the window, hidden, centred, with the controls seen first: those of the other tab pages
  // follow from the message loop (MakeHiddenPages). False when the system refused.
  bool Create();
  // The start-up sequence of the core; the hidden pages and the notification-area icon follow from
  // the message loop.
  // False when the store could not be opened: the user has seen why, and the program ends (the
  // window is destroyed without the shutdown sequence).
  bool Start();
  void Show(int cmdShow);
  void Destroy();
  // Makes the controls of the tab pages not shown at first, and gives them what the core wrote to
  // them meanwhile; once. Under wine they took 100-120 ms, which the first window need not wait for.
  void MakeHiddenPages();
  // A launch request, this copy's own or a second start's (SingleInstance.h): a shown window comes
  // to the front; a play begins from a posted message, after the answer has gone back.
  LaunchReply TakeLaunchRequest(const LaunchRequest& request);
  [[nodiscard]] HWND Hwnd() const { return hwnd_; }
  [[nodiscard]] HWND Item(int id) const { return hwnd_ ? GetDlgItem(hwnd_, id) : nullptr; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& hdr, LPARAM lp);
  void OnListRightButton();
  // Keys of the list: Enter "修改", Delete "删除", Ctrl+Up/Down "上移"/"下移". True when taken.
  bool OnListKey(WPARAM key);
  // Dragging a row with the left button: the drop place is shown as a line between rows.
  void BeginRowDrag(int row);
  void OnRowDragMove(POINT inList);
  void EndRowDrag(bool drop);
  int DropGapAt(POINT inList) const;
  void OnDropFiles(HDROP drop);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void AddTrayIcon();

  App& app_;
  Win32Views& views_;
  EditorWindows& editors_;
  TrayIcon tray_{app_};
  HWND hwnd_ = nullptr;
  UniqueFont font_;
  std::wstring cellText_;  // the list view reads a cell's text after our notification returns
  bool started_ = false;
  bool hiddenPagesMade_ = false;
  bool runModePickPending_ = false;
  int dragFrom_ = -1;  // the row being dragged, -1 when none
  int dragGap_ = -1;   // where it would go: 0 before the first row, n after the last
};

}  // namespace xs::win
