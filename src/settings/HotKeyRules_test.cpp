// Which keys may be global hot keys: a table of keys, each allowed or refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "settings/HotKeyRules.h"

namespace xs {
namespace {

// Short names for the three modifier flags, so each table row fits on one line.
constexpr int kS = HotKey::kShift, kC = HotKey::kCtrl, kA = HotKey::kAlt;
// A refusal is classed by its reason rather than by its exact wording; Allowed stands for an empty
// message.
enum class Why { Allowed, Typing, AltGr, Shortcut, Modifier };

// The fixed phrases are tried in order and the first match wins. A message holding both "AltGr"
// and "快捷键" therefore counts as AltGr.
Why ReasonOf(const std::string& message) {
  if (message.empty()) return Why::Allowed;
  if (message.find("打字用的键") != std::string::npos) return Why::Typing;
  if (message.find("AltGr") != std::string::npos) return Why::AltGr;
  if (message.find("快捷键") != std::string::npos) return Why::Shortcut;
  if (message.find("不能只用") != std::string::npos) return Why::Modifier;
  // ADD_FAILURE records the failure without leaving the loop, so the remaining cases are still
  // checked. The returned Allowed then also makes the row's EXPECT_EQ fail unless that row expects
  // Allowed.
  ADD_FAILURE() << "a refusal that gives no known reason: " << message;
  return Why::Allowed;
}

// Each key in the table is checked against its reason class, so wording changes inside a message
// do not break a case as long as the phrase ReasonOf looks for stays.
TEST(HotKeyRules, KeysThatTypeNeedCtrlOrAltAndEverydayShortcutsAreRefused) {
  struct Case {
    const char* name;
    HotKey key;
    Why why;
  };
  // Each row holds a name for the trace, the key as {virtual-key code, modifier flags}, and the
  // reason the refusal must carry.
  const Case cases[] = {
      // Keys that type nothing stand alone, with any modifiers.
      {"F1", {0x70, 0}, Why::Allowed},
      {"F24", {0x87, 0}, Why::Allowed},
      {"Pause", {0x13, 0}, Why::Allowed},
      {"Scroll Lock", {0x91, 0}, Why::Allowed},
      {"browser back", {0xA6, 0}, Why::Allowed},
      {"media play/pause", {0xB3, 0}, Why::Allowed},
      {"launch app 2", {0xB7, 0}, Why::Allowed},
      {"Shift+F5", {0x74, kS}, Why::Allowed},
      {"Ctrl+Alt+F9: no character behind it", {0x78, kC | kA}, Why::Allowed},
      {"Shift+Alt+F4: not the close shortcut", {0x73, kS | kA}, Why::Allowed},
      // Any other key needs Ctrl or Alt; Shift is typing.
      {"A", {'A', 0}, Why::Typing},
      {"Shift+A", {'A', kS}, Why::Typing},
      {"5", {'5', 0}, Why::Typing},
      {"Space", {0x20, 0}, Why::Typing},
      {"Num5", {0x65, 0}, Why::Typing},
      {"comma", {0xBC, 0}, Why::Typing},
      {"Esc", {0x1B, 0}, Why::Typing},
      {"Enter", {0x0D, 0}, Why::Typing},
      {"Tab", {0x09, 0}, Why::Typing},
      {"Delete", {0x2E, 0}, Why::Typing},
      {"Left", {0x25, 0}, Why::Typing},
      {"a key with no name", {0xFF, 0}, Why::Typing},
      {"Ctrl+B", {'B', kC}, Why::Allowed},
      {"Alt+Q", {'Q', kA}, Why::Allowed},
      {"Ctrl+Shift+Q", {'Q', kC | kS}, Why::Allowed},
      {"Ctrl+Num5", {0x65, kC}, Why::Allowed},
      {"Alt+Delete", {0x2E, kA}, Why::Allowed},
      // Ctrl and Alt together with a key that types a character: AltGr.
      {"Ctrl+Alt+Q (@ on German layouts)", {'Q', kC | kA}, Why::AltGr},
      {"Ctrl+Alt+E (€)", {'E', kC | kA}, Why::AltGr},
      {"Ctrl+Shift+Alt+2", {'2', kC | kS | kA}, Why::AltGr},
      {"Ctrl+Alt+OEM 102", {0xE2, kC | kA}, Why::AltGr},
      {"Ctrl+Alt+Home: types nothing", {0x24, kC | kA}, Why::Allowed},
      // Everyday shortcuts, whatever else.
      {"Ctrl+A", {'A', kC}, Why::Shortcut},
      {"Ctrl+C", {'C', kC}, Why::Shortcut},
      {"Ctrl+V", {'V', kC}, Why::Shortcut},
      {"Ctrl+X", {'X', kC}, Why::Shortcut},
      {"Ctrl+Y", {'Y', kC}, Why::Shortcut},
      {"Ctrl+Z", {'Z', kC}, Why::Shortcut},
      {"Ctrl+S", {'S', kC}, Why::Shortcut},
      {"Ctrl+Shift+Z (redo)", {'Z', kC | kS}, Why::Shortcut},
      {"Ctrl+Shift+Esc (task manager)", {0x1B, kC | kS}, Why::Shortcut},
      {"Alt+F4", {0x73, kA}, Why::Shortcut},
      {"Alt+Tab", {0x09, kA}, Why::Shortcut},
      {"Alt+Shift+Tab", {0x09, kA | kS}, Why::Shortcut},
      {"Ctrl+Esc", {0x1B, kC}, Why::Shortcut},
      // A modifier is no key.
      {"Ctrl", {0x11, kC}, Why::Modifier},
      {"left Shift", {0xA0, 0}, Why::Modifier},
      {"Win", {0x5B, kA}, Why::Modifier},
  };
  for (const auto& c : cases) {
    // The case name is attached to any failure inside this iteration, so a failing row can be
    // found in a table of many.
    SCOPED_TRACE(c.name);
    // The actual message is streamed on mismatch, so the report shows the wording that ReasonOf
    // could not class.
    EXPECT_EQ(ReasonOf(HotKeyRefusal(c.key)), c.why) << HotKeyRefusal(c.key);
  }
}

// The refusal must begin by naming the key with its modifiers, in the same spelling HotKeyName
// gives the captions.
TEST(HotKeyRules, TheMessageNamesTheKey) {
  // rfind(prefix, 0) searches only at position 0, so a result of 0 means the message starts with
  // the prefix.
  EXPECT_EQ(HotKeyRefusal({'A', 0}).rfind("不能用A作热键：", 0), 0u);
  EXPECT_EQ(HotKeyRefusal({'Q', HotKey::kCtrl | HotKey::kAlt}).rfind("不能用Ctrl+Alt+Q作热键：", 0), 0u);
  EXPECT_EQ(HotKeyRefusal({0x73, HotKey::kAlt}).rfind("不能用Alt+F4作热键：", 0), 0u);
}

}  // namespace
}  // namespace xs
