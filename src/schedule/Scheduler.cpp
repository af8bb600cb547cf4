#include "schedule/Scheduler.h"

#include <algorithm>

#include "schedule/Schedule.h"

namespace xs {
namespace {

int64_t SecondOf(int64_t civilMs) { return civilMs >= 0 ? civilMs / 1000 : -((-civilMs + 999) / 1000); }

}  // namespace

void Scheduler::Set(int64_t macroId, const MacroSchedule& schedule, const LocalTime& now) {
  // Whoever changes a schedule is awake now.
  lastLookUtcMs_ = UtcMs(now);
  lastLookCivilMs_ = CivilMs(now);
  if (!schedule.enabled || schedule.kind == ScheduleKind::None) {
    entries_.erase(macroId);
    return;
  }
  const auto found = entries_.find(macroId);
  if (found != entries_.end() && found->second.schedule == schedule) return;
  entries_[macroId] = Entry{schedule, NextStartAfter(schedule, SecondOf(CivilMs(now)))};
}

std::vector<ScheduleEvent> Scheduler::Look(const LocalTime& now, bool busy, int64_t leadMs) {
  const int64_t civilMs = CivilMs(now);
  const int64_t utcMs = UtcMs(now);
  const int64_t second = SecondOf(civilMs);
  const bool awake = lastLookUtcMs_ && utcMs - *lastLookUtcMs_ <= kMaxLookGapMs + kAwakeSlackMs &&
                     utcMs >= *lastLookUtcMs_ - kAwakeSlackMs;
  // The local clock went back (the end of daylight-saving time, or set by hand): a start every N
  // minutes goes on from the clock as it now reads; a daily or once start is not made twice.
  const bool wentBack = civilMs < lastLookCivilMs_ - 1000;
  std::vector<ScheduleEvent> events;
  for (auto& [id, entry] : entries_) {
    if (wentBack && entry.schedule.kind == ScheduleKind::EveryMinutes)
      entry.next = NextStartAfter(entry.schedule, second);
    if (!entry.next || *entry.next * 1000 > civilMs + std::max<int64_t>(0, leadMs)) continue;
    const TimedStart what = !awake ? TimedStart::Missed : busy ? TimedStart::Skipped : TimedStart::Start;
    events.push_back({id, what, *entry.next});
    // A start taken early lies after now's second: the next one comes after it.
    entry.next = NextStartAfter(entry.schedule, std::max(second, *entry.next));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const ScheduleEvent& a, const ScheduleEvent& b) { return a.dueSecond < b.dueSecond; });
  lastLookUtcMs_ = utcMs;
  lastLookCivilMs_ = civilMs;
  return events;
}

std::optional<int64_t> Scheduler::MsUntilNextLook(const LocalTime& now, int64_t leadMs) const {
  std::optional<int64_t> soonest;
  for (const auto& [id, entry] : entries_)
    if (entry.next && (!soonest || *entry.next < *soonest)) soonest = entry.next;
  if (!soonest) return std::nullopt;
  return std::clamp<int64_t>(*soonest * 1000 - CivilMs(now) - std::max<int64_t>(0, leadMs), 0, kMaxLookGapMs);
}

std::vector<ScheduleEvent> Scheduler::MissedSince(int64_t sinceUtcMs, const LocalTime& now) const {
  const int64_t since = SecondOf(sinceUtcMs + int64_t{now.utcOffsetMinutes} * 60'000);
  const int64_t second = SecondOf(CivilMs(now));
  std::vector<ScheduleEvent> missed;
  for (const auto& [id, entry] : entries_) {
    const auto due = NextStartAfter(entry.schedule, since);
    if (due && *due <= second) missed.push_back({id, TimedStart::Missed, *due});
  }
  return missed;
}

std::optional<int64_t> Scheduler::NextStart(int64_t macroId) const {
  const auto found = entries_.find(macroId);
  if (found == entries_.end()) return std::nullopt;
  return found->second.next;
}

}  // namespace xs
