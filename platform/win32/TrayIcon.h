#pragma once
// Adapts the core's tray status to the notification area: one icon on the main window (three
// looks drawn here), its tip, its menu and its balloon; the main window hidden while a run or a
// recording lasts when "运行时隐藏到托盘" is on.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "app/App.h"

namespace xs::win {

// The icon's notifications to the main window.
inline constexpr UINT kTrayMessage = WM_APP + 7;

class TrayIcon {
 public:
  explicit TrayIcon(App& app) : app_(app) {}
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void Add(HWND main);
  void Remove();
  // The look, the tip and the window as the core's status says now; a balloon waiting is shown.
  void Update();
  // The icon's notification: the menu on a right click, the window on a double click.
  void OnMessage(LPARAM event);

 private:
  void ShowMain();
  void Modify(UINT flags, NOTIFYICONDATAW& data);

  App& app_;
  HWND main_ = nullptr;
  bool added_ = false;
  bool hiddenByUs_ = false;
  std::optional<TrayStatus> shown_;
  HICON icons_[3] = {};
};

}  // namespace xs::win
