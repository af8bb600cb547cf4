#include "X11RecorderSystem.h"

#include "SignalPipe.h"
#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11HotKeys.h"
#include "X11InputHooks.h"
#include "X11PlayerSystem.h"
#include "X11WindowSystem.h"
#include "player/Format.h"
#include "player/Texts.h"
#include "rec/Texts.h"

namespace xs::x11 {

X11RecorderSystem::X11RecorderSystem(SignalPipe& signals) : signals_(signals) {}

X11RecorderSystem::~X11RecorderSystem() {
  windows_.reset();
  hooks_.reset();
  loop_.reset();
  hotKeys_.reset();
  connection_.reset();
}

bool X11RecorderSystem::Connect(bool tellSynthetic, std::string& error) {
  connection_ = X11Connection::Open(error, false);
  if (!connection_) {
    if (error == texts::kWaylandOnly) error = texts::kRecWaylandOnly;
    return false;
  }
  Display* display = connection_->Dpy();
  const char* name = DisplayString(display);
  if (!X11InputHooks::HasRecord(display)) {
    error = Format(texts::kNoRecord, name);
    connection_.reset();
    return false;
  }
  if (tellSynthetic && !X11InputHooks::HasXInput(display)) {
    error = Format(texts::kNoXInput, name);
    connection_.reset();
    return false;
  }
  hotKeys_ = std::make_unique<X11HotKeys>(*connection_);
  loop_ = std::make_unique<X11EventLoop>(*connection_, *hotKeys_, signals_);
  hooks_ = std::make_unique<X11InputHooks>(*connection_, *loop_);
  windows_ = std::make_unique<X11WindowSystem>(*connection_);
  return true;
}

RecorderPorts X11RecorderSystem::Ports() { return {*hooks_, *loop_, *hotKeys_, *windows_}; }

void X11RecorderSystem::Route(PlayerEvents* events) {
  if (loop_) RouteLoopEvents(*loop_, events);
}

}  // namespace xs::x11
