#include "settings/HotKeyRules.h"

namespace xs {
namespace {

// Keys that type nothing and that programs rarely want: F1-F24, Pause, Scroll Lock, and the
// media and browser keys.
bool StandsAlone(int vk) {
  return (vk >= 0x70 && vk <= 0x87) || vk == 0x13 || vk == 0x91 || (vk >= 0xA6 && vk <= 0xB7);
}

}  // namespace

std::string HotKeyRefusal(const HotKey& key) {
  if (key.key == 0) return "热键不能为空";
  if (StandsAlone(key.key) || (key.modifiers & (HotKey::kCtrl | HotKey::kAlt)) != 0) return {};
  return "这个键用于打字，不能单独作热键：请与Ctrl或Alt组合，或改用F1–F24、Pause、Scroll Lock";
}

}  // namespace xs
