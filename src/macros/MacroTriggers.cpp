/*
 * Registers each macro's play key with HotKeys and gives each macro's schedule to a Scheduler,
 * then turns key presses and alarm rings into calls of the player set by SetPlayer. keys_ maps
 * registration ids to the macro and key, and known_ holds the macro ids the scheduler was told of,
 * so deleted macros can be removed. Each change to keys or schedules re-registers or re-arms the
 * event loop's alarm for the scheduler's next look. The time of the last look is stored as an
 * option, so a start-up can say which starts passed while the program was closed.
 */
#include "macros/MacroTriggers.h"

#include <algorithm>

#include "macros/Texts.h"
#include "schedule/Schedule.h"
#include "settings/HotKeyRules.h"

namespace xs {
namespace {

// 选项: when the program last looked at the clock for the timed starts (UtcMs).
constexpr char kLastLookOption[] = "定时查看时间";

HotKey PlayKeyOf(const MacroSettings& s) { return HotKey{s.playKey, s.playKeyModifiers}; }

}  // namespace

MacroTriggers::MacroTriggers(Store& store, Views& views, StatusLog& log, RunState& state, HotKeys& hotKeys,
                             EventLoop& loop, Clock& clock, const HotKeySettings& programKeys)
    : store_(store),
      views_(views),
      log_(log),
      state_(state),
      hotKeys_(hotKeys),
      loop_(loop),
      clock_(clock),
      programKeys_(programKeys) {
  // The entries follow ScheduleKind's order, so a selection index is the kind's value; ShowFor and
  // OnSaveSchedule convert with static_cast.
  views_.SetItems(Control::ScheduleKind, {std::begin(texts::kScheduleKinds), std::end(texts::kScheduleKinds)});
}

bool MacroTriggers::Busy() const {
  // Only running == 1 counts as a run here, besides the counted run, pass and recording flags.
  return state_.running == 1 || state_.countedRunActive || state_.passActive || state_.recording;
}

std::string MacroTriggers::NameOf(int64_t macroId) {
  // Reads every macro on each call; an id not found gives an empty name.
  for (const StoredMacro& m : store_.ReadMacros())
    if (m.id == macroId) return m.name;
  return {};
}

void MacroTriggers::LoadAtStartup() {
  // Order matters: MissedSince needs the armed schedules, and the last look is overwritten only
  // after the missed starts are read from it.
  RegisterAll(true);
  ArmSchedules();
  const LocalTime now = clock_.Now();
  // Without a stored last look nothing counts as missed.
  if (const auto last = store_.ReadOption(kLastLookOption)) {
    for (const ScheduleEvent& missed : scheduler_.MissedSince(*last, now)) {
      startupLines_.push_back(texts::kTimedMissedPrefix + NameOf(missed.macroId) + texts::kTimedMissedSuffix);
      // A once-start is over once missed: it would otherwise be said again at every start.
      const auto settings = store_.ReadMacroSettings(missed.macroId);
      if (settings && settings->schedule.kind == ScheduleKind::Once) {
        MacroSchedule off = settings->schedule;
        off.enabled = false;
        store_.SetMacroSchedule(missed.macroId, off);
        // The scheduler gets the switched-off schedule too, so it stops watching this start.
        scheduler_.Set(missed.macroId, off, now);
      }
    }
  }
  KeepLastLook();
  ArmAlarm();
}

void MacroTriggers::LogStartupLines() {
  for (const std::string& line : startupLines_) log_.AppendLog(line);
  // Cleared, so a second call logs nothing twice.
  startupLines_.clear();
}

void MacroTriggers::Reload() {
  // Unlike start-up, a key taken by another program is not said and missed starts are not looked
  // for.
  RegisterAll(false);
  ArmSchedules();
  ArmAlarm();
}

void MacroTriggers::RegisterAll(bool sayTaken) {
  // All keys are unregistered first, so keys_ starts empty and Usable compares only with keys
  // registered earlier in this pass: of two macros with one key, the one read first keeps it.
  for (const auto& [id, registered] : keys_) hotKeys_.Unregister(id);
  keys_.clear();
  for (const StoredMacro& m : store_.ReadMacros()) {
    const auto settings = store_.ReadMacroSettings(m.id);
    // No settings or a play key of 0 means the macro has no key.
    if (!settings || settings->playKey == 0) continue;
    const HotKey key = PlayKeyOf(*settings);
    // A store edited by hand may hold a key that breaks the rules or is used twice: not taken.
    if (!Usable(key)) continue;
    const int id = hotKeys_.RegisterChord(key);
    // RegisterChord gives 0 when the key could not be registered.
    if (id != 0) {
      keys_[id] = Registered{m.id, key};
    } else if (sayTaken) {
      startupLines_.push_back(texts::kMacroLinePrefix + m.name + texts::kPlayKeyTakenMiddle + HotKeyName(key) +
                              texts::kPlayKeyTakenSuffix);
    }
  }
}

bool MacroTriggers::Usable(const HotKey& key) {
  const HotKeyChoice& program = programKeys_.Choice();
  // Allowed by HotKeyRefusal, not the record, start or stop key, and not held by any registered
  // macro.
  return HotKeyRefusal(key).empty() && !(key == program.record || key == program.start || key == program.stop) &&
         !MacroOfKey(key);
}

std::optional<std::string> MacroTriggers::MacroOfKey(const HotKey& key, int64_t except) {
  // `except` lets a macro keep its own key; the first match's name is returned.
  for (const auto& [id, registered] : keys_)
    if (registered.key == key && registered.macroId != except) return NameOf(registered.macroId);
  return std::nullopt;
}

bool MacroTriggers::OnHotKey(int id) {
  const auto found = keys_.find(id);
  // Not a macro's key: false, so the caller handles it.
  if (id == 0 || found == keys_.end()) return false;
  // Ignored during a run, as the start key is.
  if (Busy() || !play_) return true;
  // The line is painted after the run's first input (painting costs 10-80 ms under wine).
  const StatusLog::PaintHold hold(log_);
  log_.AppendLog(texts::kPlayKeyStartPrefix + NameOf(found->second.macroId) + texts::kPlayKeyStartSuffix);
  play_(found->second.macroId, std::nullopt);
  return true;
}

void MacroTriggers::ArmSchedules() {
  const LocalTime now = clock_.Now();
  std::set<int64_t> present;
  for (const StoredMacro& m : store_.ReadMacros()) {
    const auto settings = store_.ReadMacroSettings(m.id);
    // A macro without settings gets a default schedule.
    scheduler_.Set(m.id, settings ? settings->schedule : MacroSchedule{}, now);
    present.insert(m.id);
  }
  for (const int64_t id : known_)
    if (!present.count(id)) scheduler_.Remove(id);
  known_ = std::move(present);
}

int64_t MacroTriggers::LeadMs() const { return Busy() ? 0 : kTimedStartLeadMs; }

// -1 when the scheduler gives no next look, the value OnClosing also passes.
void MacroTriggers::ArmAlarm() { loop_.ArmAlarm(scheduler_.MsUntilNextLook(clock_.Now(), LeadMs()).value_or(-1)); }

void MacroTriggers::KeepLastLook() {
  // Only a switched-on schedule can miss a start; without one a start leaves the store as it was.
  if (scheduler_.Empty()) return;
  // Cut down to a whole second, e.g. 12345 ms becomes 12000.
  const std::pair<std::string_view, int64_t> value[] = {{kLastLookOption, UtcMs(clock_.Now()) / 1000 * 1000}};
  store_.SetOptions(value);
}

void MacroTriggers::SayEvent(const ScheduleEvent& event, const std::string& name) {
  switch (event.what) {
    case TimedStart::Start: log_.AppendLog(texts::kTimedStartPrefix + name + texts::kTimedStartSuffix); return;
    case TimedStart::Skipped: log_.AppendLog(texts::kTimedSkipPrefix + name + texts::kTimedSkipSuffix); return;
    case TimedStart::Missed: log_.AppendLog(texts::kTimedMissedPrefix + name + texts::kTimedMissedSuffix); return;
  }
}

void MacroTriggers::OnAlarm() {
  const LocalTime now = clock_.Now();
  // Busy is passed so starts due during a run come back as skipped.
  const auto events = scheduler_.Look(now, Busy(), LeadMs());
  // Armed before any start: a counted run plays inside this handler, and the starts due during
  // it must still be looked at (and skipped).
  ArmAlarm();
  if (events.empty()) return;
  // The lines are painted after the start's first input (painting costs 10-80 ms under wine).
  const StatusLog::PaintHold hold(log_);
  // Stored before the start plays, as the start may not return quickly.
  KeepLastLook();
  std::optional<ScheduleEvent> start;
  bool switchedOff = false;
  for (const ScheduleEvent& event : events) {
    // Two starts due at once: the first plays, the other is skipped as during a run.
    ScheduleEvent said = event;
    // E.g. A and B both due: A is said as started and played, B is said as skipped.
    if (event.what == TimedStart::Start && start) said.what = TimedStart::Skipped;
    SayEvent(said, NameOf(event.macroId));
    if (said.what == TimedStart::Start) start = event;
    const auto settings = store_.ReadMacroSettings(event.macroId);
    // A once-schedule is switched off in the store whatever happened to it: started, skipped or
    // missed.
    if (settings && settings->schedule.kind == ScheduleKind::Once) {
      MacroSchedule off = settings->schedule;
      off.enabled = false;
      // The write comes first so it is never cut short; the flag stays true once any write
      // succeeded.
      switchedOff = store_.SetMacroSchedule(event.macroId, off) || switchedOff;
    }
  }
  // Stored before the start (a run cut short must not leave it due again), shown after it: the
  // start comes first.
  if (start && play_) play_(start->macroId, start->dueSecond);
  // Told after the start so the start is not delayed.
  if (switchedOff && schedulesChanged_) schedulesChanged_();
}

void MacroTriggers::OnClosing() {
  // The alarm is stopped before the last look is stored.
  loop_.ArmAlarm(-1);
  KeepLastLook();
}

void MacroTriggers::ShowFor(int64_t macroId) {
  const auto settings = store_.ReadMacroSettings(macroId);
  // Missing settings are shown as the defaults.
  const MacroSettings shown = settings.value_or(MacroSettings{});
  views_.SetHotKey(Control::PlayHotKey, PlayKeyOf(shown));
  views_.SetSelection(Control::ScheduleKind, static_cast<int>(shown.schedule.kind));
  views_.SetText(Control::ScheduleWhen, shown.schedule.when);
  views_.SetChecked(Control::ScheduleEnabled, shown.schedule.enabled);
}

void MacroTriggers::OnSavePlayKey(int64_t macroId) {
  if (state_.recording) {
    views_.ShowMessage(texts::kPlayKeyWhileRecording, MessageIcon::Error);
    return;
  }
  HotKey key = views_.HotKeyOf(Control::PlayHotKey);
  // Only Shift, Ctrl and Alt are kept.
  key.modifiers &= HotKey::kShift | HotKey::kCtrl | HotKey::kAlt;
  // Key 0 clears the play key, skips the checks and stores modifiers 0.
  if (key.key != 0) {
    if (const std::string refusal = HotKeyRefusal(key); !refusal.empty()) {
      views_.ShowMessage(refusal, MessageIcon::Error);
      return;
    }
    const HotKeyChoice& program = programKeys_.Choice();
    if (key == program.record || key == program.start || key == program.stop) {
      views_.ShowMessage(texts::kPlayKeyUsedPrefix + HotKeyName(key) + texts::kPlayKeyUsedByAction, MessageIcon::Error);
      return;
    }
    // The macro's own current key does not count as taken.
    if (const auto other = MacroOfKey(key, macroId)) {
      views_.ShowMessage(texts::kPlayKeyUsedPrefix + HotKeyName(key) + texts::kPlayKeyUsedByMacro + *other +
                             texts::kPlayKeyUsedByMacroSuffix,
                         MessageIcon::Error);
      return;
    }
  }
  if (!store_.SetMacroPlayKey(macroId, key.key, key.key == 0 ? 0 : key.modifiers)) {
    views_.ShowMessage(texts::kPlayKeyStoreFailed, MessageIcon::Error);
    return;
  }
  // Re-registering all keys makes keys_ match the store.
  RegisterAll(false);
  log_.AppendLog(texts::kPlayKeySaved);
  // A nonzero key that did not reach keys_ was not registered, and that is logged as taken.
  const bool live = key.key == 0 || std::any_of(keys_.begin(), keys_.end(), [&](const auto& k) { return k.second.macroId == macroId; });
  if (!live)
    log_.AppendLog(texts::kMacroLinePrefix + NameOf(macroId) + texts::kPlayKeyTakenMiddle + HotKeyName(key) +
                   texts::kPlayKeyTakenSuffix);
}

void MacroTriggers::OnSaveSchedule(int64_t macroId) {
  MacroSchedule schedule;
  const int kind = views_.Selection(Control::ScheduleKind);
  // A selection outside 0 to 3, such as -1 with nothing selected, becomes None.
  schedule.kind = kind >= 0 && kind <= 3 ? static_cast<ScheduleKind>(kind) : ScheduleKind::None;
  schedule.when = views_.Text(Control::ScheduleWhen);
  schedule.enabled = views_.Checked(Control::ScheduleEnabled);
  if (schedule.kind == ScheduleKind::None) {
    if (schedule.enabled) {
      views_.ShowMessage(texts::kScheduleNeedsKind, MessageIcon::Error);
      return;
    }
    // Without a kind, a stored time would mean nothing, so it is cleared.
    schedule.when.clear();
  } else if (const std::string refusal = ScheduleRefusal(schedule); !refusal.empty()) {
    views_.ShowMessage(refusal, MessageIcon::Error);
    return;
  }
  const LocalTime now = clock_.Now();
  // A switched-on once-start must still have a start after the current civil second.
  if (schedule.kind == ScheduleKind::Once && schedule.enabled && !NextStartAfter(schedule, CivilMs(now) / 1000)) {
    views_.ShowMessage(texts::kOncePast, MessageIcon::Error);
    return;
  }
  if (!store_.SetMacroSchedule(macroId, schedule)) {
    views_.ShowMessage(texts::kScheduleStoreFailed, MessageIcon::Error);
    return;
  }
  // Only this macro's schedule changes, so ArmSchedules is not needed.
  scheduler_.Set(macroId, schedule, now);
  KeepLastLook();  // a stale look from before the switch would count starts as missed
  ArmAlarm();
  log_.AppendLog(texts::kScheduleSaved);
}

void MacroTriggers::Admit(MacroSettings& settings, const std::string& name) {
  if (settings.playKey != 0) {
    const HotKey key = PlayKeyOf(settings);
    // Compared with the registered keys, so a key another macro already holds is dropped.
    if (!Usable(key)) {
      log_.AppendLog(texts::kMacroLinePrefix + name + texts::kPlayKeyTakenMiddle + HotKeyName(key) +
                     texts::kPlayKeyDroppedSuffix);
      settings.playKey = 0;
      settings.playKeyModifiers = 0;
    }
  }
  if (settings.schedule.kind != ScheduleKind::None) {
    // Every kind except None arrives switched off and is logged.
    settings.schedule.enabled = false;
    log_.AppendLog(texts::kMacroLinePrefix + name + texts::kScheduleArrivesOffSuffix);
  }
}

}  // namespace xs
