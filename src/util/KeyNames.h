#pragma once
// Names of virtual keys as the program shows hot keys ("F9", "A", "Num5", "Space"), and the way
// back from a name, so a macro file can carry a hot key as text.
#include <optional>
#include <string>
#include <string_view>

namespace xs {

// A key without a name is "键" and its code.
std::string VirtualKeyName(int vk);
// The code of a name VirtualKeyName gives (letters without regard to case); nullopt for none.
std::optional<int> VirtualKeyOfName(std::string_view name);

// A chord as a file writes it: modifiers in the order Ctrl, Alt, Shift, then the key's name
// ("Ctrl+Shift+F9"). Modifier bits: Shift 1, Ctrl 2, Alt 4 (the HotKeys port's).
std::string ChordText(int vk, int modifiers);
struct Chord {
  int vk = 0;
  int modifiers = 0;
};
// The way back, modifiers in any order and case; nullopt for a text that names no key.
std::optional<Chord> ChordOfText(std::string_view text);

}  // namespace xs
