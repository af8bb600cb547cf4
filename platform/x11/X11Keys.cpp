// The Windows virtual-key codes of the key editor as X keysyms: the US layout's keys, the same
// set the Windows build sends.
#include "X11Keys.h"

#include <X11/keysym.h>

namespace xs::x11 {

unsigned NumLockMask(Display* display) {
  unsigned mask = 0;
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  if (XModifierKeymap* mods = XGetModifierMapping(display)) {
    for (int m = 0; m < 8; ++m)
      for (int k = 0; k < mods->max_keypermod; ++k)
        if (numLock != 0 && mods->modifiermap[m * mods->max_keypermod + k] == numLock) mask = 1u << m;
    XFreeModifiermap(mods);
  }
  return mask;
}

KeySym KeySymOfVirtualKey(uint8_t vk) {
  // Letters: the lowercase keysym is the key's own (Shift, when held, makes the capital).
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);  // VK_NUMPAD0..9
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);    // VK_F1..F24
  switch (vk) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0C: return XK_Clear;
    case 0x0D: return XK_Return;
    case 0x10: return XK_Shift_L;    // VK_SHIFT
    case 0x11: return XK_Control_L;  // VK_CONTROL
    case 0x12: return XK_Alt_L;      // VK_MENU
    case 0x13: return XK_Pause;
    case 0x14: return XK_Caps_Lock;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x29: return XK_Select;
    case 0x2A: return XK_Print;      // VK_PRINT
    case 0x2B: return XK_Execute;
    case 0x2C: return XK_Print;      // VK_SNAPSHOT
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x2F: return XK_Help;
    case 0x5B: return XK_Super_L;
    case 0x5C: return XK_Super_R;
    case 0x5D: return XK_Menu;       // VK_APPS
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6C: return XK_KP_Separator;
    case 0x6D: return XK_KP_Subtract;
    case 0x6E: return XK_KP_Decimal;
    case 0x6F: return XK_KP_Divide;
    case 0x90: return XK_Num_Lock;
    case 0x91: return XK_Scroll_Lock;
    case 0xA0: return XK_Shift_L;
    case 0xA1: return XK_Shift_R;
    case 0xA2: return XK_Control_L;
    case 0xA3: return XK_Control_R;
    case 0xA4: return XK_Alt_L;
    case 0xA5: return XK_Alt_R;
    case 0xBA: return XK_semicolon;     // VK_OEM_1
    case 0xBB: return XK_equal;         // VK_OEM_PLUS
    case 0xBC: return XK_comma;         // VK_OEM_COMMA
    case 0xBD: return XK_minus;         // VK_OEM_MINUS
    case 0xBE: return XK_period;        // VK_OEM_PERIOD
    case 0xBF: return XK_slash;         // VK_OEM_2
    case 0xC0: return XK_grave;         // VK_OEM_3
    case 0xDB: return XK_bracketleft;   // VK_OEM_4
    case 0xDC: return XK_backslash;     // VK_OEM_5
    case 0xDD: return XK_bracketright;  // VK_OEM_6
    case 0xDE: return XK_apostrophe;    // VK_OEM_7
    case 0xE2: return XK_less;          // VK_OEM_102, the key beside left Shift
    default: return NoSymbol;
  }
}

uint8_t VirtualKeyOfKeySym(KeySym sym) {
  if (sym == NoSymbol) return 0;
  if (sym >= XK_a && sym <= XK_z) return static_cast<uint8_t>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<uint8_t>(sym);
  if (sym >= XK_0 && sym <= XK_9) return static_cast<uint8_t>(sym);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<uint8_t>(0x60 + (sym - XK_KP_0));
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<uint8_t>(0x70 + (sym - XK_F1));
  switch (sym) {
    case XK_Print: return 0x2C;  // VK_SNAPSHOT, the key's usual code
    case XK_Shift_L: return 0xA0;
    case XK_Shift_R: return 0xA1;
    case XK_Control_L: return 0xA2;
    case XK_Control_R: return 0xA3;
    case XK_Alt_L: return 0xA4;
    case XK_Alt_R: return 0xA5;
    case XK_ISO_Level3_Shift: return 0xA5;  // AltGr
    case XK_ISO_Left_Tab: return 0x09;
    case XK_KP_Enter: return 0x0D;
    case XK_KP_Home: return 0x24;
    case XK_KP_End: return 0x23;
    case XK_KP_Prior: return 0x21;
    case XK_KP_Next: return 0x22;
    case XK_KP_Left: return 0x25;
    case XK_KP_Up: return 0x26;
    case XK_KP_Right: return 0x27;
    case XK_KP_Down: return 0x28;
    case XK_KP_Insert: return 0x2D;
    case XK_KP_Delete: return 0x2E;
    case XK_KP_Begin: return 0x0C;
    default: break;
  }
  // Every other key the player can send: its own table, read backwards.
  for (int vk = 1; vk < 256; ++vk)
    if (KeySymOfVirtualKey(static_cast<uint8_t>(vk)) == sym) return static_cast<uint8_t>(vk);
  return 0;
}

KeySym KeySymOfCodePoint(char32_t c) {
  if (c == U'\n' || c == U'\r') return XK_Return;
  if (c == U'\t') return XK_Tab;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return NoSymbol;
  if (c <= 0xFF) return static_cast<KeySym>(c);
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return NoSymbol;
  return static_cast<KeySym>(0x01000000u + c);
}

char32_t CodePointOfKeySym(KeySym sym) {
  if (sym == XK_Return || sym == XK_KP_Enter) return U'\n';
  if (sym == XK_Tab) return U'\t';
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
  if (sym >= 0x01000100 && sym <= 0x0110FFFF) return static_cast<char32_t>(sym - 0x01000000);
  return 0;
}

}  // namespace xs::x11
