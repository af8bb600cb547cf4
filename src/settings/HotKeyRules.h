#pragma once
// What may be a global hot key. A registered hot key takes its key from every program, so a key
// people type, or an everyday shortcut, would stop working everywhere while the program runs.
#include <string>

#include "ports/HotKeys.h"

namespace xs {

// Empty when the key may be a global hot key; else the message that says why not (it names the
// key). The rule: keys that type nothing (F1-F24, Pause, Scroll Lock, the media and browser keys)
// may stand alone; any other key needs Ctrl or Alt, but not both with a key that types a character
// (Ctrl+Alt is AltGr on many layouts: @, €, ą); the common editing and window shortcuts are refused
// whatever else is held; a modifier is never a key by itself.
std::string HotKeyRefusal(const HotKey& key);

}  // namespace xs
