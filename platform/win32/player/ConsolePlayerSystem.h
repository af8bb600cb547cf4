#pragma once
// The console player's system on Windows: the program's own adapters (SendInput, the waitable
// timer, RegisterHotKey, window lookup) on a message-only window that receives WM_HOTKEY, the
// repetition timer's WM_TIMER and the stops of the console control handler.
#include <windows.h>

#include <string>

#include "Win32EventLoop.h"
#include "Win32HotKeys.h"
#include "Win32InputBackend.h"
#include "Win32ScreenReader.h"
#include "Win32WindowSystem.h"
#include "player/Player.h"

namespace xs::win {

class ConsolePlayerSystem final : public xs::PlayerSystem {
 public:
  ConsolePlayerSystem() = default;
  // Removes the control handler and the window; then tells a console close waiting in the
  // handler that everything held has been released.
  ~ConsolePlayerSystem() override;
  ConsolePlayerSystem(const ConsolePlayerSystem&) = delete;
  ConsolePlayerSystem& operator=(const ConsolePlayerSystem&) = delete;

  bool Connect(std::string& error) override;
  PlayerPorts Ports() override { return {input_, loop_, hotKeys_, windows_}; }
  void Route(PlayerEvents* events) override { events_ = events; }
  ScreenReader* Screen() override { return &screen_; }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  Win32InputBackend input_;
  Win32EventLoop loop_;
  Win32HotKeys hotKeys_;
  Win32WindowSystem windows_;
  Win32ScreenReader screen_;
  HWND window_ = nullptr;
  bool handlerInstalled_ = false;
  PlayerEvents* events_ = nullptr;
};

}  // namespace xs::win
