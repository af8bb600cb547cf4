#pragma once
// The player's system on X: one connection and every adapter over it, made by Connect; the
// event loop's events routed to the player.
#include <memory>
#include <string>

#include "player/Player.h"

namespace xs::x11 {

// Kept out of this header: Xlib's macros (None, Status, ...) would clash with the core's names in
// whatever includes it after the core.
class SignalPipe;
class X11Connection;
class X11EventLoop;
class X11HotKeys;
class X11InputBackend;
class X11ScreenReader;
class X11WindowSystem;

// The loop's hot keys, ticks and stop signals go to `events` (nullptr: nowhere).
void RouteLoopEvents(X11EventLoop& loop, PlayerEvents* events);

class X11PlayerSystem final : public xs::PlayerSystem {
 public:
  explicit X11PlayerSystem(SignalPipe& signals);
  // Destroyed in reverse: the input backend releases what it holds before the connection goes.
  ~X11PlayerSystem() override;

  bool Connect(std::string& error) override;
  PlayerPorts Ports() override;
  void Route(PlayerEvents* events) override;
  ScreenReader* Screen() override;

 private:
  SignalPipe& signals_;
  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<X11HotKeys> hotKeys_;
  std::unique_ptr<X11InputBackend> input_;
  std::unique_ptr<X11EventLoop> loop_;
  std::unique_ptr<X11WindowSystem> windows_;
  std::unique_ptr<X11ScreenReader> screen_;
};

}  // namespace xs::x11
