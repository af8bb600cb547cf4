#pragma once
// What starts a macro besides the start key: its own play key ("播放热键") and the clock
// ("启用定时启动"). Both are set on page "宏管理" for the selected macro and kept in 宏; the keys are
// registered while the program runs, the schedules watched. The start itself is the caller's
// (SetPlayer): a play key or a timed start is ignored (or skipped, said) while a run is on.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "log/StatusLog.h"
#include "playback/RunState.h"
#include "ports/Clock.h"
#include "ports/EventLoop.h"
#include "ports/HotKeys.h"
#include "ports/Views.h"
#include "schedule/Scheduler.h"
#include "settings/HotKeySettings.h"
#include "store/Store.h"

namespace xs {

// A timed start is taken this long before its second: the store's synced writes, reading the
// macro and its checks are done by then, and its first input waits for the second on the
// playback's own clock. Under load the alarm's wake-up and those writes took 50-150 ms under wine
// (a start seen 53-159 ms after its second). Not while a run is on: whether a start is skipped is
// told at its second.
inline constexpr int64_t kTimedStartLeadMs = 250;

class MacroTriggers {
 public:
  MacroTriggers(Store& store, Views& views, StatusLog& log, RunState& state, HotKeys& hotKeys, EventLoop& loop,
                Clock& clock, const HotKeySettings& programKeys);

  // Plays a macro with its own settings; called only when no run, pass or recording is on.
  // dueSecond (civil seconds): a timed start, called up to kTimedStartLeadMs before its second;
  // its first input must wait for that second. None for a play key: at once.
  void SetPlayer(std::function<void(int64_t macroId, std::optional<int64_t> dueSecond)> play) {
    play_ = std::move(play);
  }
  // A once-start was made and switched off in the store (told after the start): the macro list's
  // caption is stale.
  void SetOnSchedulesChanged(std::function<void()> changed) { schedulesChanged_ = std::move(changed); }

  // Start-up, once the store is open and the program's keys are registered: every macro's key
  // is registered and its schedule watched; the starts that came while the program was not
  // running are said (after the success line, with LogStartupLines).
  void LoadAtStartup();
  void LogStartupLines();
  // The macros changed (made, copied, imported, deleted): keys and schedules as stored now.
  void Reload();
  // True when the id is a macro's play key (then handled).
  bool OnHotKey(int id);
  // The alarm rang: the starts that are due.
  void OnAlarm();
  // Closing: the last look is kept, so the next start-up knows what it missed.
  void OnClosing();

  // Page "宏管理": the selected macro's key and schedule shown; saved from the controls.
  void ShowFor(int64_t macroId);
  void OnSavePlayKey(int64_t macroId);
  void OnSaveSchedule(int64_t macroId);
  // Whether a key is a macro's play key (other than `except`): the name of that macro.
  std::optional<std::string> MacroOfKey(const HotKey& key, int64_t except = 0);

  // A macro about to be stored from a file or as a copy: a key that is taken or breaks the rules
  // is dropped, a schedule arrives switched off; each said in the log under the macro's name.
  void Admit(MacroSettings& settings, const std::string& name);

 private:
  struct Registered {
    int64_t macroId;
    HotKey key;
  };
  bool Busy() const;
  // Allowed by the rules, and no action's or registered macro's key.
  bool Usable(const HotKey& key);
  std::string NameOf(int64_t macroId);
  void RegisterAll(bool sayTaken);
  void ArmSchedules();
  // How early a start is taken now: not at all while a run is on.
  int64_t LeadMs() const;
  void ArmAlarm();
  void KeepLastLook();
  void SayEvent(const ScheduleEvent& event, const std::string& name);

  Store& store_;
  Views& views_;
  StatusLog& log_;
  RunState& state_;
  HotKeys& hotKeys_;
  EventLoop& loop_;
  Clock& clock_;
  const HotKeySettings& programKeys_;
  std::function<void(int64_t, std::optional<int64_t>)> play_;
  std::map<int, Registered> keys_;  // by registration id
  std::function<void()> schedulesChanged_;
  std::vector<std::string> startupLines_;
  std::set<int64_t> known_;  // the macros the scheduler was told of
  Scheduler scheduler_;
};

}  // namespace xs
