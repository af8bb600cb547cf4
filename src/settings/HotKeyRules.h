#pragma once
// Which keys may be hot keys: a global hot key takes its key from every program, so a key used in
// typing needs Ctrl or Alt held with it.
#include <string>

#include "ports/HotKeys.h"

namespace xs {

// Empty when the key may be a hot key; otherwise the message that says why not.
std::string HotKeyRefusal(const HotKey& key);

}  // namespace xs
