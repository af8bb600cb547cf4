#pragma once
// The recorder's system on X: one connection and every adapter over it, made by Connect; the
// event loop's events (F2, Ctrl+C, SIGTERM) routed to the recording.
#include <memory>
#include <string>

#include "rec/ConsoleRecorder.h"

namespace xs::x11 {

// Kept out of this header: Xlib's macros would clash with the core's names.
class SignalPipe;
class X11Connection;
class X11EventLoop;
class X11HotKeys;
class X11InputHooks;
class X11WindowSystem;

class X11RecorderSystem final : public xs::RecorderSystem {
 public:
  explicit X11RecorderSystem(SignalPipe& signals);
  ~X11RecorderSystem() override;

  // Needs the RECORD extension, and XInput when programs' input is to be told from the user's.
  bool Connect(bool tellSynthetic, std::string& error) override;
  RecorderPorts Ports() override;
  void Route(PlayerEvents* events) override;

 private:
  SignalPipe& signals_;
  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<X11HotKeys> hotKeys_;
  std::unique_ptr<X11EventLoop> loop_;
  std::unique_ptr<X11InputHooks> hooks_;
  std::unique_ptr<X11WindowSystem> windows_;
};

}  // namespace xs::x11
