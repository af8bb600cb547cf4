#pragma once
// The whole program: the ports' Win32 adapters, the core, the editors and the main window, built in
// dependency order and destroyed in reverse.
#include <string>

#include "EditorWindows.h"
#include "MainWindow.h"
#include "Win32Clock.h"
#include "Win32EventLoop.h"
#include "Win32HotKeys.h"
#include "Win32InputBackend.h"
#include "Win32InputHooks.h"
#include "Win32ScreenReader.h"
#include "Win32Views.h"
#include "Win32WindowSystem.h"
#include "app/App.h"
#include "app/LaunchRequest.h"

namespace xs::win {

class Program {
 public:
  explicit Program(std::string storePath);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  enum class StartResult {
    Ready,         // the main window stands and start-up ran
    StoreRefused,  // the store could not be opened: the user has seen why; exit code 0
    WindowFailed,  // the system refused the main window: the user has been told; exit code 1
  };
  // Creates the main window and runs start-up.
  StartResult Start();
  void Show(int cmdShow) { main_.Show(cmdShow); }
  // Runs until the main window is closed.
  void RunMessageLoop();
  // The whole life of the program: start, show, the request of the command line (a play begins
  // once the window is up; a refusal goes to the log and standard error), the message loop.
  // Returns the exit code: 1 when the main window could not be made, 0 on every other way out.
  int Run(int cmdShow, const LaunchRequest& request = {});

  App& Core() { return app_; }
  Win32Views& Views() { return views_; }
  MainWindow& Main() { return main_; }
  EditorWindows& Editors() { return editors_; }

 private:
  Win32Views views_;
  Win32HotKeys hotKeys_;
  Win32EventLoop loop_;
  Win32InputBackend input_;
  Win32WindowSystem windows_;
  Win32Clock clock_;
  Win32InputHooks hooks_;
  Win32ScreenReader screen_;
  App app_;
  EditorWindows editors_;
  MainWindow main_;
};

}  // namespace xs::win
