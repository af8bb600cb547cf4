#include "settings/HotKeyRules.h"

#include <algorithm>
#include <iterator>

#include "settings/HotKeySettings.h"
#include "settings/Texts.h"

namespace xs {
namespace {

constexpr int kShift = HotKey::kShift, kCtrl = HotKey::kCtrl, kAlt = HotKey::kAlt;

// Keys that type nothing and are no everyday shortcut by themselves.
bool TypesNothing(int vk) {
  return (vk >= 0x70 && vk <= 0x87)     // F1-F24
         || vk == 0x13 || vk == 0x91    // Pause, Scroll Lock
         || (vk >= 0xA6 && vk <= 0xB7);  // browser, volume, media and launch keys
}

// Keys that give a character under some layout, so Ctrl+Alt (AltGr) with them is typing.
bool TypesACharacter(int vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == 0x20  // digits, letters, Space
         || (vk >= 0x60 && vk <= 0x6F && vk != 0x6C)                        // the number pad
         || (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2;  // punctuation
}

bool IsModifier(int vk) {
  return vk == 0x10 || vk == 0x11 || vk == 0x12 || (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C;
}

// The shortcuts every program relies on, with the Shift variants that are shortcuts of their own
// (redo, save as, paste as text, the task manager, switching back).
constexpr HotKey kEverydayShortcuts[] = {
    {'A', kCtrl},         {'C', kCtrl},          {'V', kCtrl},          {'X', kCtrl},
    {'Y', kCtrl},         {'Z', kCtrl},          {'S', kCtrl},          {0x73, kAlt},  // Alt+F4
    {0x09, kAlt},         {0x1B, kCtrl},                                               // Alt+Tab, Ctrl+Esc
    {'Z', kCtrl | kShift}, {'S', kCtrl | kShift}, {'V', kCtrl | kShift}, {0x1B, kCtrl | kShift},
    {0x09, kAlt | kShift},
};

}  // namespace

std::string HotKeyRefusal(const HotKey& key) {
  const std::string name = HotKeyName(key);
  if (IsModifier(key.key)) return texts::kHotKeyOnlyModifier;
  if (std::find(std::begin(kEverydayShortcuts), std::end(kEverydayShortcuts), key) != std::end(kEverydayShortcuts))
    return texts::kHotKeyRefusedPrefix + name + texts::kHotKeyShortcutSuffix;
  if (TypesNothing(key.key)) return {};
  const bool ctrl = (key.modifiers & kCtrl) != 0, alt = (key.modifiers & kAlt) != 0;
  if (!ctrl && !alt) return texts::kHotKeyRefusedPrefix + name + texts::kHotKeyTypingSuffix;
  if (ctrl && alt && TypesACharacter(key.key)) return texts::kHotKeyRefusedPrefix + name + texts::kHotKeyAltGrSuffix;
  return {};
}

}  // namespace xs
