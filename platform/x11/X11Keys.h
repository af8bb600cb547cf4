#pragma once
// Key codes of the macro (the Windows virtual-key codes the key editor takes) and characters of
// text rows, as X keysyms.
#include <X11/Xlib.h>

#include <cstdint>

namespace xs::x11 {

// The modifier bit that Num Lock sets in a key or button event's state (0 when it is on none).
unsigned NumLockMask(Display* display);

// NoSymbol for a code that names no key here (0, the mouse-button codes, unassigned codes).
KeySym KeySymOfVirtualKey(uint8_t virtualKey);

// The key code a recording gives a key: the inverse of KeySymOfVirtualKey, so that every key
// recorded plays back (the sided modifiers as 160-165, as the window's hooks report them; the
// keypad's navigation keysyms, NumLock off, as the keys they stand for; AltGr as the right Alt).
// 0 for a keysym with no code there.
uint8_t VirtualKeyOfKeySym(KeySym sym);

// The keysym that types the code point: Latin-1 keysyms are the code point itself, the rest of
// Unicode is 0x01000000 + the code point; line feed and carriage return are Return, tab is Tab.
// NoSymbol for other control characters, surrogates and values beyond Unicode.
KeySym KeySymOfCodePoint(char32_t c);

// The character a keysym types, or 0 when it types none (the inverse of the above, for tools
// that record what they receive).
char32_t CodePointOfKeySym(KeySym sym);

}  // namespace xs::x11
