// Global hot keys, with or without modifiers. MOD_NOREPEAT: holding F3 down starts once, not once per
// auto-repeat.
#include "Win32HotKeys.h"

namespace xs::win {

int Win32HotKeys::Register(int virtualKey) { return RegisterChord({virtualKey, 0}); }

int Win32HotKeys::RegisterChord(const HotKey& hotKey) {
  if (main_ == nullptr) return 0;
  // An id is used up even by a failed registration, so every id stays unique in the process.
  const int id = nextId_++;
  UINT mods = MOD_NOREPEAT;
  if (hotKey.modifiers & HotKey::kShift) mods |= MOD_SHIFT;
  if (hotKey.modifiers & HotKey::kCtrl) mods |= MOD_CONTROL;
  if (hotKey.modifiers & HotKey::kAlt) mods |= MOD_ALT;
  return RegisterHotKey(main_, id, mods, static_cast<UINT>(hotKey.key)) ? id : 0;
}

void Win32HotKeys::Unregister(int id) {
  if (main_ != nullptr && id != 0) UnregisterHotKey(main_, id);
}

}  // namespace xs::win
