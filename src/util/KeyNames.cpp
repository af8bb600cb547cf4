/*
 * Maps virtual-key codes to display names and back, and builds and parses hot-key chord texts.
 * VirtualKeyName is the only source of names: VirtualKeyOfName finds a code by asking it for every
 * code from 1 to 0xFE, and ChordOfText ends in VirtualKeyOfName. A name added or changed in
 * VirtualKeyName or kNames is therefore parsed back with no other change.
 */
#include "util/KeyNames.h"

#include <cctype>
#include <utility>

namespace xs {
namespace {

// Looked up only after the F-key, digit, letter and keypad ranges in VirtualKeyName, so a code in
// those ranges never reaches this table.
constexpr std::pair<int, std::string_view> kNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},      {0x0D, "Enter"},    {0x13, "Pause"},     {0x14, "CapsLock"},
    {0x1B, "Esc"},       {0x20, "Space"},    {0x21, "PageUp"},   {0x22, "PageDown"},  {0x23, "End"},
    {0x24, "Home"},      {0x25, "Left"},     {0x26, "Up"},       {0x27, "Right"},     {0x28, "Down"},
    {0x2C, "PrintScreen"}, {0x2D, "Insert"}, {0x2E, "Delete"},   {0x6A, "Num*"},      {0x6B, "Num+"},
    {0x6D, "Num-"},      {0x6E, "Num."},     {0x6F, "Num/"},     {0x90, "NumLock"},   {0x91, "ScrollLock"},
    {0xBA, ";"},         {0xBB, "="},        {0xBC, ","},        {0xBD, "-"},         {0xBE, "."},
    {0xBF, "/"},         {0xC0, "`"},        {0xDB, "["},        {0xDC, "\\"},        {0xDD, "]"},
    {0xDE, "'"},
};

}  // namespace

std::string VirtualKeyName(int vk) {
  // Appended, not "F" + to_string(...): GCC 12 warns falsely (-Wrestrict) on literal + temporary.
  const auto numbered = [](const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); };
  // 0x70 gives "F1" and 0x87 gives "F24".
  if (vk >= 0x70 && vk <= 0x87) return numbered("F", vk - 0x6F);
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  if (vk >= 0x60 && vk <= 0x69) return numbered("Num", vk - 0x60);
  for (const auto& [code, name] : kNames)
    if (code == vk) return std::string(name);
  // For example, code 7 gives "键7".
  return numbered("键", vk);
}

std::optional<int> VirtualKeyOfName(std::string_view name) {
  // Every code a name can stand for is tried: the table is small and this runs once per file.
  for (int vk = 1; vk <= 0xFE; ++vk) {
    const std::string known = VirtualKeyName(vk);
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < known.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(known[i])) == std::toupper(static_cast<unsigned char>(name[i]));
    // The lowest matching code wins. Case is folded byte by byte, so only ASCII letters fold, and
    // "键65" never matches because code 65 is named "A".
    if (same) return vk;
  }
  return std::nullopt;
}

// Modifiers 3 with code 0x78 give "Ctrl+Shift+F9", and bits other than 1, 2 and 4 are dropped.
std::string ChordText(int vk, int modifiers) {
  std::string text;
  if (modifiers & 2) text += "Ctrl+";
  if (modifiers & 4) text += "Alt+";
  if (modifiers & 1) text += "Shift+";
  return text + VirtualKeyName(vk);
}

std::optional<Chord> ChordOfText(std::string_view text) {
  Chord chord;
  // The key's own name may hold a "+" ("Num+"), so modifiers are taken from the front only.
  for (;;) {
    const size_t plus = text.find('+');
    // Stops at no "+", a leading "+" or a "+" at the very end, so "Num+" and "Ctrl+Num+" keep
    // "Num+" as the key name.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == text.size()) break;
    std::string word(text.substr(0, plus));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int bit = word == "ctrl" ? 2 : word == "alt" ? 4 : word == "shift" ? 1 : 0;
    // An unknown word or a repeated modifier ends the loop, and the rest, "+" included, must then
    // be a whole key name: "Ctrl+Ctrl+A" fails because "Ctrl+A" names no key.
    if (bit == 0 || (chord.modifiers & bit)) break;
    chord.modifiers |= bit;
    text.remove_prefix(plus + 1);
  }
  const auto vk = VirtualKeyOfName(text);
  if (!vk) return std::nullopt;
  chord.vk = *vk;
  return chord;
}

}  // namespace xs
