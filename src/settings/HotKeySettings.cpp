/*
 * Keeps the three global hot keys for record, start and stop. LoadAtStartup reads each key from
 * the store's options and keeps only keys that HotKeyRefusal accepts and that form a distinct set;
 * it then registers them and shows them on the buttons and hot-key controls. OnSave checks the
 * three controls, writes all three options in one SetOptions call, and only after that replaces
 * choice_, registers again and logs. Registration ids live in the shared RunState, and an id of
 * zero after registering is what LogTakenKeys reports as a key held by another program.
 */
#include "settings/HotKeySettings.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "settings/HotKeyRules.h"
#include "settings/Texts.h"
#include "util/KeyNames.h"

namespace xs {
namespace {

// 选项 rows: key code in the low byte, modifier flags in the next.
constexpr char kRecordOption[] = "录制热键";
// Each option is stored as the integer that Encode builds, key code in the low byte and modifier
// flags above it.
constexpr char kStartOption[] = "启动热键";
constexpr char kStopOption[] = "取消热键";
// The only modifier bits kept. Decode refuses others, and OnSave strips them before any check.
constexpr int kAllModifiers = HotKey::kShift | HotKey::kCtrl | HotKey::kAlt;

// For example, key 113 with no modifiers is stored as 113. With modifiers m it becomes 113 +
// m*256.
int64_t Encode(const HotKey& k) { return k.key | (int64_t{k.modifiers} << 8); }

// A missing option, a value outside 0..0xFFFF, a zero key byte or an unknown modifier bit gives
// nullopt, and the caller then keeps the action's default.
std::optional<HotKey> Decode(std::optional<int64_t> v) {
  if (!v || *v < 0 || *v > 0xFFFF) return std::nullopt;
  const HotKey k{static_cast<int>(*v & 0xFF), static_cast<int>(*v >> 8)};
  if (k.key == 0 || (k.modifiers & ~kAllModifiers) != 0) return std::nullopt;
  return k;
}

// True only when all three keys are pairwise different, comparing key and modifiers together.
bool Distinct(const HotKeyChoice& c) { return !(c.record == c.start || c.record == c.stop || c.start == c.stop); }

}  // namespace

// Modifiers always come in the order Ctrl, Shift, Alt, so Ctrl|Alt with Q reads "Ctrl+Alt+Q"
// whatever order the flags were set in.
std::string HotKeyName(const HotKey& key) {
  std::string name;
  if (key.modifiers & HotKey::kCtrl) name += "Ctrl+";
  if (key.modifiers & HotKey::kShift) name += "Shift+";
  if (key.modifiers & HotKey::kAlt) name += "Alt+";
  return name + VirtualKeyName(key.key);
}

HotKeySettings::HotKeySettings(Store& store, Views& views, StatusLog& log, RunState& state, HotKeys& hotKeys)
    : store_(store), views_(views), log_(log), state_(state), hotKeys_(hotKeys) {}

void HotKeySettings::LoadAtStartup() {
  HotKeyChoice stored;
  // Cleared so that a second load does not carry lines over from the first.
  refusedAtStart_.clear();
  // A key an earlier release let the user choose may break the rule: it is not registered, the
  // action's default takes its place, and the log says so.
  const auto load = [&](const char* option, const char* action, HotKey& key) {
    // Nothing usable in the store leaves the default in key, with no log line.
    const auto k = Decode(store_.ReadOption(option));
    if (!k) return;
    if (HotKeyRefusal(*k).empty()) {
      key = *k;
    } else {
      // key is only assigned in the accepting branch, so here it still holds the default. The line
      // names the refused stored key and the default that replaces it.
      refusedAtStart_.push_back(std::string(texts::kStoredKeyRefusedPrefix) + action + HotKeyName(*k) +
                                texts::kStoredKeyRefusedMiddle + HotKeyName(key) + texts::kStoredKeyRefusedEnd);
    }
  };
  load(kRecordOption, texts::kRecordAction, stored.record);
  load(kStartOption, texts::kStartAction, stored.start);
  load(kStopOption, texts::kStopAction, stored.stop);
  // A store edited by hand could give one key to two actions: only one of them would get it.
  choice_ = Distinct(stored) ? stored : HotKeyChoice{};
  // Registering comes before ShowChoice, and LogTakenKeys is called later by the owner to report
  // ids that stayed zero.
  RegisterAll();
  ShowChoice();
}

void HotKeySettings::RegisterAll() {
  // All go first: a swap (F3 for stop, F4 for start) would otherwise find its keys still ours.
  for (int* id : {&state_.startHotKeyId, &state_.stopHotKeyId, &state_.recordHotKeyId}) {
    // An id of zero means nothing is registered under it, so there is nothing to release.
    if (*id != 0) hotKeys_.Unregister(*id);
    *id = 0;
  }
  // Order start, stop, record. With the defaults this yields the ids the header expects.
  state_.startHotKeyId = hotKeys_.RegisterChord(choice_.start);
  state_.stopHotKeyId = hotKeys_.RegisterChord(choice_.stop);
  state_.recordHotKeyId = hotKeys_.RegisterChord(choice_.record);
}

void HotKeySettings::ShowChoice() {
  views_.SetText(Control::StartButton, std::string(texts::kStartCaption) + HotKeyName(choice_.start));
  views_.SetText(Control::StopButton, std::string(texts::kStopCaption) + HotKeyName(choice_.stop));
  views_.SetText(Control::RecordButton, std::string(texts::kRecordCaption) + HotKeyName(choice_.record));
  views_.SetHotKey(Control::RecordHotKey, choice_.record);
  views_.SetHotKey(Control::StartHotKey, choice_.start);
  views_.SetHotKey(Control::StopHotKey, choice_.stop);
}

void HotKeySettings::LogTakenKeys() {
  // Refusals found at start-up are logged once and dropped, so a later save logs only keys that
  // are taken.
  for (const auto& line : refusedAtStart_) log_.AppendLog(line);
  refusedAtStart_.clear();
  const auto taken = [&](int id, const HotKey& key, const char* suffix) {
    // A zero id after RegisterAll means the key could not be registered.
    if (id == 0) log_.AppendLog(std::string(texts::kHotKeyTakenPrefix) + HotKeyName(key) + suffix);
  };
  taken(state_.startHotKeyId, choice_.start, texts::kStartKeyTakenSuffix);
  taken(state_.stopHotKeyId, choice_.stop, texts::kStopKeyTakenSuffix);
  taken(state_.recordHotKeyId, choice_.record, texts::kRecordKeyTakenSuffix);
}

void HotKeySettings::OnSave() {
  // Refused while recording, before any control is read, so nothing changes.
  if (state_.recording) {
    views_.ShowMessage(texts::kHotKeyWhileRecording, MessageIcon::Error);
    return;
  }
  HotKeyChoice wanted{views_.HotKeyOf(Control::RecordHotKey), views_.HotKeyOf(Control::StartHotKey),
                      views_.HotKeyOf(Control::StopHotKey)};
  // Modifier bits outside Shift/Ctrl/Alt are dropped, so what is checked, stored and later decoded
  // is the same value.
  for (HotKey* k : {&wanted.record, &wanted.start, &wanted.stop}) k->modifiers &= kAllModifiers;
  // The empty check runs before the rule, so an empty control shows this message rather than
  // HotKeyRefusal's own empty-key text.
  if (wanted.record.key == 0 || wanted.start.key == 0 || wanted.stop.key == 0) {
    views_.ShowMessage(texts::kHotKeyEmpty, MessageIcon::Error);
    return;
  }
  // Keys are checked in the order record, start, stop, and only the first refused key's message is
  // shown.
  for (const HotKey& k : {wanted.record, wanted.start, wanted.stop}) {
    if (const std::string why = HotKeyRefusal(k); !why.empty()) {
      views_.ShowMessage(why, MessageIcon::Error);
      return;
    }
  }
  if (!Distinct(wanted)) {
    views_.ShowMessage(texts::kHotKeyTwice, MessageIcon::Error);
    return;
  }
  const std::pair<std::string_view, int64_t> values[] = {
      {kRecordOption, Encode(wanted.record)}, {kStartOption, Encode(wanted.start)}, {kStopOption, Encode(wanted.stop)}};
  // All three values go in one call. On failure choice_, the registrations and the controls are
  // left as they were.
  if (!store_.SetOptions(values)) {
    views_.ShowMessage(texts::kHotKeyStoreFailed, MessageIcon::Error);
    return;
  }
  // Memory changes only after the store accepted the values, so choice_ and the store agree.
  choice_ = wanted;
  RegisterAll();
  ShowChoice();
  log_.AppendLog(texts::kHotKeySaved);
  LogTakenKeys();
}

// The controls are overwritten from choice_, which drops any unsaved edit.
void HotKeySettings::OnTabPageChanged() { ShowChoice(); }

}  // namespace xs
