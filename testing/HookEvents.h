/*
 * Builds HookEvent values from a default HookEvent, setting only the fields each kind needs plus
 * the time the test gives. Up and KeyUp reuse Down and KeyDown and change only the type.
 */
#pragma once
// Hook events with their own times, as the system stamps them, for the recorder's tests.
#include <cstdint>

#include "ports/InputHooks.h"

namespace xs::testing::hook {

inline HookEvent Down(MouseButtonCode b, int x, int y, uint32_t t) {
  HookEvent e;
  e.type = HookEventType::ButtonDown;
  e.timeMs = t;
  e.button = b;
  e.point = {x, y};
  return e;
}
inline HookEvent Up(MouseButtonCode b, int x, int y, uint32_t t) {
  HookEvent e = Down(b, x, y, t);
  e.type = HookEventType::ButtonUp;
  return e;
}
inline HookEvent MoveTo(int x, int y, uint32_t t) {
  HookEvent e;
  e.type = HookEventType::Move;
  e.timeMs = t;
  e.point = {x, y};
  return e;
}
inline HookEvent Wheel(int delta, int x, int y, uint32_t t) {
  HookEvent e;
  e.type = HookEventType::Wheel;
  e.timeMs = t;
  e.wheelDelta = delta;
  e.point = {x, y};
  return e;
}
inline HookEvent KeyDown(int vk, uint32_t t) {
  HookEvent e;
  e.type = HookEventType::KeyDown;
  e.timeMs = t;
  // Only the low byte of vk is kept: 0x141 becomes 0x41.
  e.virtualKey = static_cast<uint8_t>(vk);
  return e;
}
inline HookEvent KeyUp(int vk, uint32_t t) {
  HookEvent e = KeyDown(vk, t);
  e.type = HookEventType::KeyUp;
  return e;
}
// Only the time is set; the type and every other field keep the HookEvent defaults.
inline HookEvent Tick(uint32_t t) {
  HookEvent e;
  e.timeMs = t;
  return e;
}
inline HookEvent Injected(HookEvent e) {
  e.injected = true;
  return e;
}

}  // namespace xs::testing::hook
