#include "X11PlayerSystem.h"

#include <signal.h>

#include "SignalPipe.h"
#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11HotKeys.h"
#include "X11InputBackend.h"
#include "X11ScreenReader.h"
#include "X11WindowSystem.h"

namespace xs::x11 {

X11PlayerSystem::X11PlayerSystem(SignalPipe& signals) : signals_(signals) {}

X11PlayerSystem::~X11PlayerSystem() {
  screen_.reset();
  windows_.reset();
  loop_.reset();
  input_.reset();
  hotKeys_.reset();
  connection_.reset();
}

bool X11PlayerSystem::Connect(std::string& error) {
  connection_ = X11Connection::Open(error);
  if (!connection_) return false;
  hotKeys_ = std::make_unique<X11HotKeys>(*connection_);
  input_ = std::make_unique<X11InputBackend>(*connection_);
  loop_ = std::make_unique<X11EventLoop>(*connection_, *hotKeys_, signals_);
  windows_ = std::make_unique<X11WindowSystem>(*connection_);
  screen_ = std::make_unique<X11ScreenReader>(*connection_);
  return true;
}

PlayerPorts X11PlayerSystem::Ports() { return {*input_, *loop_, *hotKeys_, *windows_}; }

ScreenReader* X11PlayerSystem::Screen() { return screen_.get(); }

void X11PlayerSystem::Route(PlayerEvents* events) {
  if (loop_) RouteLoopEvents(*loop_, events);
}

void RouteLoopEvents(X11EventLoop& loop, PlayerEvents* events) {
  if (events == nullptr) {
    loop.onHotKey = nullptr;
    loop.onTick = nullptr;
    loop.onSignal = nullptr;
    return;
  }
  loop.onHotKey = [events](int id) { events->OnHotKey(id); };
  loop.onTick = [events] { events->OnTimerTick(); };
  loop.onSignal = [events](int signo) {
    events->OnStopSignal(signo == SIGINT ? StopSignal::Interrupt : StopSignal::Terminate);
  };
}

}  // namespace xs::x11
