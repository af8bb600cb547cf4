#pragma once
// The three global hot keys (record, start, stop), chosen in group "热键" on page "宏管理":
// stored in 选项, registered, and named by the buttons' captions and the log lines. A global hot
// key takes its key from every other program, so the user can move each action off a key that
// another program needs.
#include <string>
#include <vector>

#include "log/StatusLog.h"
#include "playback/RunState.h"
#include "ports/HotKeys.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

struct HotKeyChoice {
  HotKey record{113, 0};  // F2
  HotKey start{114, 0};   // F3
  HotKey stop{115, 0};    // F4
  friend bool operator==(const HotKeyChoice&, const HotKeyChoice&) = default;
};

// The name the captions and log lines use: modifiers first ("Ctrl+Shift+Alt+"), then the key
// ("F2", "A", "5", "Num5", "Space", ...; a key without a name as "键" and its code).
std::string HotKeyName(const HotKey& key);

class HotKeySettings {
 public:
  HotKeySettings(Store& store, Views& views, StatusLog& log, RunState& state, HotKeys& hotKeys);

  // Start-up, once the store is open: the stored choice (the defaults where none is stored) is
  // registered (start, stop, then record, so the ids stay 1, 2, 3 with the defaults), and shown
  // in the captions and the hot-key controls.
  void LoadAtStartup();
  // The start-up lines (said after the success line): stored keys that broke the rule
  // (settings/HotKeyRules.h) and were replaced by the defaults, then keys another program holds.
  void LogTakenKeys();
  // "保存热键": refuses an empty control, a key the rule refuses (its message), one key for two actions, and any change while a recording
  // is on (its log line named the key that ends it). The choice is stored, then every key is
  // registered again at once; a key that is taken is said as at start-up.
  void OnSave();
  // The page was switched: the controls show the stored choice again (an unsaved edit is dropped).
  void OnTabPageChanged();

  const HotKeyChoice& Choice() const { return choice_; }
  // The keys of the three actions, with their modifiers: never recorded.
  std::vector<HotKey> Keys() const { return {choice_.record, choice_.start, choice_.stop}; }

 private:
  void RegisterAll();
  void ShowChoice();

  Store& store_;
  Views& views_;
  StatusLog& log_;
  RunState& state_;
  HotKeys& hotKeys_;
  HotKeyChoice choice_;
  std::vector<std::string> refusedAtStart_;
};

}  // namespace xs
