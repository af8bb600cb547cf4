#pragma once
// Key codes of the macro (the Windows virtual-key codes the key editor takes) and characters of
// text rows, as X keysyms.
#include <X11/X.h>

#include <cstdint>

namespace xs::x11 {

// NoSymbol for a code that names no key here (0, the mouse-button codes, unassigned codes).
KeySym KeySymOfVirtualKey(uint8_t virtualKey);

// The keysym that types the code point: Latin-1 keysyms are the code point itself, the rest of
// Unicode is 0x01000000 + the code point; line feed and carriage return are Return, tab is Tab.
// NoSymbol for other control characters, surrogates and values beyond Unicode.
KeySym KeySymOfCodePoint(char32_t c);

// The character a keysym types, or 0 when it types none (the inverse of the above, for tools
// that record what they receive).
char32_t CodePointOfKeySym(KeySym sym);

}  // namespace xs::x11
