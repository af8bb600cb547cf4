// Reads the wire format of the events (the core protocol's and XInput 1's device events), which
// is fixed by the protocol: 32 bytes each.
#include "X11RecordStream.h"

#include <X11/Xproto.h>
#include <X11/extensions/XI.h>
#include <X11/extensions/XIproto.h>

#include <cstring>
#include <utility>

#include "X11Keys.h"

namespace xs::x11 {
namespace {

constexpr int kWheelNotch = 120;

uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

RecordStream::RecordStream(int xiEventBase, std::function<KeySym(unsigned, unsigned)> keysymOf,
                           std::function<bool(int)> isSynthetic)
    : xiEventBase_(xiEventBase), keysymOf_(std::move(keysymOf)), isSynthetic_(std::move(isSynthetic)) {}

std::optional<HookEvent> RecordStream::Read(const unsigned char* bytes, bool swapped) {
  const int type = bytes[0] & 0x7F;
  if (xiEventBase_ >= 0 && type >= xiEventBase_ + XI_DeviceKeyPress && type <= xiEventBase_ + XI_DeviceMotionNotify) {
    deviceKeyButtonPointer d;
    std::memcpy(&d, bytes, sizeof d);
    // XInput's device events come in the order of the core ones, KeyPress (2) to MotionNotify (6).
    sourceCoreType_ = type - xiEventBase_ - XI_DeviceKeyPress + KeyPress;
    sourceDevice_ = d.deviceid & DEVICE_BITS;
    return std::nullopt;
  }
  if (type < KeyPress || type > MotionNotify) return std::nullopt;
  xEvent e;
  std::memcpy(&e, bytes, sizeof e);
  uint32_t time = e.u.keyButtonPointer.time;
  auto rootX = static_cast<uint16_t>(e.u.keyButtonPointer.rootX);
  auto rootY = static_cast<uint16_t>(e.u.keyButtonPointer.rootY);
  uint16_t state = e.u.keyButtonPointer.state;
  if (swapped) {
    time = Swap32(time);
    rootX = Swap16(rootX);
    rootY = Swap16(rootY);
    state = Swap16(state);
  }
  // The device event of the same kind just before is this event's source; a core event without
  // one (none comes for some warps) is taken as the user's.
  const bool fromSource = sourceCoreType_ == type;
  const int device = fromSource ? sourceDevice_ : 0;
  sourceCoreType_ = 0;

  HookEvent h;
  h.timeMs = time;
  h.injected = device != 0 && isSynthetic_ && isSynthetic_(device);
  h.point = ScreenPoint{static_cast<int16_t>(rootX), static_cast<int16_t>(rootY)};
  const unsigned detail = e.u.u.detail;
  switch (type) {
    case MotionNotify:
      h.type = HookEventType::Move;
      return h;
    case ButtonPress:
    case ButtonRelease: {
      const bool down = type == ButtonPress;
      switch (detail) {
        case Button1: h.button = MouseButtonCode::Left; break;
        case Button2: h.button = MouseButtonCode::Middle; break;
        case Button3: h.button = MouseButtonCode::Right; break;
        case Button4:
        case Button5:
          // A notch is a press and a release of its button: the press is the turn.
          if (!down) return std::nullopt;
          h.type = HookEventType::Wheel;
          h.wheelDelta = detail == Button4 ? kWheelNotch : -kWheelNotch;
          return h;
        default:
          return std::nullopt;  // sideways scrolling and the side buttons have no rows
      }
      h.type = down ? HookEventType::ButtonDown : HookEventType::ButtonUp;
      return h;
    }
    default: {  // KeyPress, KeyRelease
      const uint8_t vk = keysymOf_ ? VirtualKeyOfKeySym(keysymOf_(detail, state)) : 0;
      if (vk == 0) return std::nullopt;
      h.type = type == KeyPress ? HookEventType::KeyDown : HookEventType::KeyUp;
      h.virtualKey = vk;
      return h;
    }
  }
}

}  // namespace xs::x11
