#pragma once
// Port: system-wide hooks that watch the user's mouse and keyboard while a recording lasts. They
// slow every program's input while they are in place, so they are installed only for a recording.
#include <cstdint>
#include <functional>
#include <optional>

#include "ports/InputBackend.h"

namespace xs {

enum class HookEventType {
  ButtonDown,
  ButtonUp,
  Move,
  Wheel,
  KeyDown,  // auto-repeat gives further downs without an up
  KeyUp,
  // No input: the time now on the events' clock, given every few tens of milliseconds while the
  // hooks are installed, so that an action waiting for what comes next (a click that could still
  // become a double click) becomes final without waiting for more input.
  Tick,
  // The adapter lost events it cannot give (its queue overflowed): the recording cannot go on
  // as if nothing happened.
  HooksLost,
};

struct HookEvent {
  HookEventType type = HookEventType::Tick;
  // The time the system stamped on the event, in ms; it wraps every 49.7 days, so only
  // differences (taken modulo 2^32) mean anything.
  uint32_t timeMs = 0;
  // Sent by a program (our own playback, other tools) rather than by a device.
  bool injected = false;
  MouseButtonCode button = MouseButtonCode::Left;  // ButtonDown, ButtonUp
  ScreenPoint point;                               // mouse events: physical screen pixels
  int32_t wheelDelta = 0;                          // Wheel: 120 per notch, positive away from the user
  uint8_t virtualKey = 0;                          // KeyDown, KeyUp: as the system reports it (160-165 for sided modifiers)
};

// The system's settings that decide what counts as a click, a double click and a drag.
struct InputMetrics {
  int32_t dragWidth = 4, dragHeight = 4;              // a press moved beyond this rectangle is a drag
  int32_t doubleClickWidth = 4, doubleClickHeight = 4;  // a second click inside it can be a double click
  int32_t doubleClickTimeMs = 500;
};

class InputHooks {
 public:
  using Callback = std::function<void(const HookEvent&)>;
  virtual ~InputHooks() = default;
  // Installs the mouse and the keyboard hook and starts the ticks. Every event goes to `callback`
  // on the GUI thread, in order, never inside the system's hook call (the adapter only stamps and
  // queues there). False, with nothing installed, when the system refused the hooks or the tick
  // timer, or hooks are already installed.
  virtual bool Install(Callback callback) = 0;
  // Removes both hooks; the input events already queued reach the callback first, nothing after.
  // Does nothing when none are in.
  virtual void Remove() = 0;
  virtual bool Installed() const = 0;
  virtual InputMetrics Metrics() = 0;
  // The clock of HookEvent::timeMs.
  virtual uint32_t NowMs() = 0;
  // When the system last took input from any device or program, on the clock of
  // HookEvent::timeMs; nullopt where the system does not say. Input the hooks never reported
  // means the system removed them (it does so, silently, with a hook it finds too slow).
  virtual std::optional<uint32_t> LastInputMs() { return std::nullopt; }
};

}  // namespace xs
