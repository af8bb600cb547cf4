// The timed starts' decisions as tables: the next start of each kind of schedule, and what a look
// at the clock decides over a scripted day (across midnight, a daylight-saving change, a run, a
// sleep).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/Schedule.h"
#include "schedule/Scheduler.h"

namespace xs {
namespace {

// Unparsed fields stay zero; the default offset is UTC+1 (60 minutes).
LocalTime At(const std::string& text, int ms = 0, int offsetMinutes = 60) {
  LocalTime t{};
  std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
  t.millisecond = ms;
  t.utcOffsetMinutes = offsetMinutes;
  return t;
}
int64_t Sec(const std::string& text) { return CivilSeconds(At(text)); }

MacroSchedule Once(const char* when) { return {ScheduleKind::Once, when, true}; }
MacroSchedule Daily(const char* when) { return {ScheduleKind::Daily, when, true}; }
MacroSchedule Every(const char* minutes) { return {ScheduleKind::EveryMinutes, minutes, true}; }

TEST(Schedule, CivilSecondsRoundTripAcrossYearsAndLeapDays) {
  // These include a leap day and 2100-03-01, which must survive the round trip because 2100 is not
  // a leap year.
  for (const char* text : {"1970-01-01 00:00:00", "2024-02-29 23:59:59", "2026-12-31 23:59:59", "2100-03-01 00:00:00"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CivilText(Sec(text)), text);
  }
  // 2026 is not a leap year, so the end of February to the first of March is one day.
  EXPECT_EQ(Sec("2026-03-01 00:00:00") - Sec("2026-02-28 00:00:00"), 86400);
}

TEST(Schedule, NextStartAfterAMoment) {
  struct Case {
    const char* name;
    MacroSchedule schedule;
    const char* after;
    const char* next;  // "" for none
  };
  // Each case takes the schedule, the moment after which to look, and the expected first start,
  // written back out through CivilText.
  const Case cases[] = {
      {"once, ahead", Once("2026-12-24 08:00:00"), "2026-12-24 07:59:59", "2026-12-24 08:00:00"},
      {"once, at its second: already made", Once("2026-12-24 08:00:00"), "2026-12-24 08:00:00", ""},
      {"once, past", Once("2026-12-24 08:00:00"), "2026-12-25 00:00:00", ""},
      {"daily, later today", Daily("08:00:00"), "2026-12-24 07:00:00", "2026-12-24 08:00:00"},
      {"daily, at its second: tomorrow", Daily("08:00:00"), "2026-12-24 08:00:00", "2026-12-25 08:00:00"},
      {"daily, across midnight and a year", Daily("00:00:05"), "2026-12-31 23:59:59", "2027-01-01 00:00:05"},
      {"daily at midnight, across a leap day", Daily("00:00:00"), "2028-02-28 12:00:00", "2028-02-29 00:00:00"},
      {"every 15, between", Every("15"), "2026-12-24 10:07:00", "2026-12-24 10:15:00"},
      {"every 15, on a start", Every("15"), "2026-12-24 10:15:00", "2026-12-24 10:30:00"},
      {"every 15, across midnight", Every("15"), "2026-12-24 23:50:00", "2026-12-25 00:00:00"},
      {"every 7, the day's last then midnight", Every("7"), "2026-12-24 23:56:00", "2026-12-25 00:00:00"},
      {"every 1", Every("1"), "2026-12-24 10:00:59", "2026-12-24 10:01:00"},
      {"every 1440: each midnight", Every("1440"), "2026-12-24 00:00:00", "2026-12-25 00:00:00"},
      {"every 10080: Thursdays at midnight", Every("10080"), "2026-12-21 12:00:00", "2026-12-24 00:00:00"},
      {"every 0: refused", Every("0"), "2026-12-24 10:00:00", ""},
      {"every 10081: refused", Every("10081"), "2026-12-24 10:00:00", ""},
      {"daily 24:00:00: refused", Daily("24:00:00"), "2026-12-24 10:00:00", ""},
      {"once on 02-30: refused", Once("2026-02-30 08:00:00"), "2026-01-01 00:00:00", ""},
      {"none", MacroSchedule{}, "2026-12-24 10:00:00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto next = NextStartAfter(c.schedule, Sec(c.after));
    EXPECT_EQ(next ? CivilText(*next) : "", c.next);
  }
}

TEST(Schedule, RefusalsNameWhatIsWrong) {
  EXPECT_EQ(ScheduleRefusal(Once("2026-12-24 08:00:00")), "");
  EXPECT_EQ(ScheduleRefusal(Daily("08:00:00")), "");
  EXPECT_EQ(ScheduleRefusal(Every("10080")), "");
  // One-digit hour, month 13, missing seconds, minute 60, non-number, negative and empty text are
  // each refused.
  for (const MacroSchedule& bad : {Once("2026-12-24 8:00:00"), Once("2026-13-01 08:00:00"), Daily("8:00"),
                                   Daily("08:60:00"), Every("abc"), Every("-5"), Every("")}) {
    SCOPED_TRACE(bad.when);
    EXPECT_NE(ScheduleRefusal(bad), "");
  }
}

// A scripted stretch of time: each step is a look at the clock, what the program is doing then,
// and what the look must decide. Between two steps the program looked every kMaxLookGapMs as its
// timer brings it (deciding nothing), unless the step says the machine slept.
struct Step {
  const char* name;
  LocalTime now;
  bool busy;
  std::vector<ScheduleEvent> expected;
  bool slept = false;
};

// The armed time stands for the scheduler's first look, which Set records.
void Play(Scheduler& scheduler, const LocalTime& armed, const std::vector<Step>& steps) {
  int64_t previousUtc = UtcMs(armed);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int64_t utc = UtcMs(step.now);
    // Filler looks every kMaxLookGapMs of real time keep the scheduler counting itself awake; they
    // stop a second short of the step. With slept, none are made, so the gap exceeds kMaxLookGapMs
    // + kAwakeSlackMs.
    for (int64_t u = previousUtc + kMaxLookGapMs; !step.slept && u + 1000 < utc; u += kMaxLookGapMs) {
      // The filler's civil time is its UTC moment plus the step's offset, so fillers follow a
      // changed offset.
      LocalTime look = CivilTime((u + int64_t{step.now.utcOffsetMinutes} * 60'000) / 1000);
      look.utcOffsetMinutes = step.now.utcOffsetMinutes;
      ASSERT_EQ(scheduler.Look(look, step.busy), std::vector<ScheduleEvent>{}) << CivilText(CivilSeconds(look));
    }
    EXPECT_EQ(scheduler.Look(step.now, step.busy), step.expected);
    previousUtc = utc;
  }
}

TEST(Scheduler, StartsOnItsSecondNeverBeforeAndNotTwice) {
  Scheduler s;
  const LocalTime armed = At("2026-12-24 07:59:30");
  s.Set(7, Daily("08:00:00"), armed);
  // 30 s to 08:00:00, which is also the kMaxLookGapMs cap.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 07:59:30")), 30'000);
  // 07:59:59.950 leaves 50 ms.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 07:59:59", 950)), 50);
  Play(s, armed, {
              {"a look 1 ms early starts nothing", At("2026-12-24 07:59:59", 999), false, {}},
              {"on its second", At("2026-12-24 08:00:00", 3), false, {{7, TimedStart::Start, Sec("2026-12-24 08:00:00")}}},
              {"a second look in the same second", At("2026-12-24 08:00:00", 80), false, {}},
          });
  // The next start follows today's, so it is tomorrow's.
  EXPECT_EQ(s.NextStart(7), Sec("2026-12-25 08:00:00"));
  // The next look is capped: the program must know it was awake in between.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 08:00:01")), kMaxLookGapMs);
}

// Taken early, a start is taken once: the next one is after its second, not after now's.
TEST(Scheduler, AStartTakenEarlyWithALeadIsTakenOnce) {
  Scheduler s;
  const LocalTime armed = At("2026-12-24 07:59:30");
  s.Set(7, MacroSchedule{ScheduleKind::EveryMinutes, "1", true}, armed);
  // Next start 08:00:00, less 500 ms to go and 250 ms of lead, leaves 250.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 07:59:59", 500), 250), 250);
  // 100 ms to go less 250 of lead is negative and clamps to 0.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 07:59:59", 900), 250), 0);
  // 07:59:59.749 + 250 = .999, still short of 08:00:00.000.
  EXPECT_EQ(s.Look(At("2026-12-24 07:59:59", 749), false, 250), std::vector<ScheduleEvent>{}) << "1 ms before the lead";
  EXPECT_EQ(s.Look(At("2026-12-24 07:59:59", 750), false, 250),
            (std::vector<ScheduleEvent>{{7, TimedStart::Start, Sec("2026-12-24 08:00:00")}}));
  // Counting from the start's own second, not 07:59:59, is what keeps 08:00:00 from coming back.
  EXPECT_EQ(s.NextStart(7), Sec("2026-12-24 08:01:00"));
  EXPECT_EQ(s.Look(At("2026-12-24 08:00:00", 10), false, 250), std::vector<ScheduleEvent>{}) << "not again at its second";
}

TEST(Scheduler, AStartDuringARunIsSkippedAndTheNextOneStillComes) {
  Scheduler s;
  const LocalTime armed = At("2026-12-24 09:59:50");
  s.Set(1, Every("15"), armed);
  s.Set(2, Daily("10:00:00"), armed);
  Play(s, armed, {
              {"both due while a run is on", At("2026-12-24 10:00:00", 1), true,
               {{1, TimedStart::Skipped, Sec("2026-12-24 10:00:00")}, {2, TimedStart::Skipped, Sec("2026-12-24 10:00:00")}}},
              {"awake looks", At("2026-12-24 10:00:30"), false, {}},
              {"the next one, idle", At("2026-12-24 10:15:00", 20), false, {{1, TimedStart::Start, Sec("2026-12-24 10:15:00")}}},
          });
}

TEST(Scheduler, StartsPassedInASleepAreMissedOnceAndNotMadeUp) {
  Scheduler s;
  const LocalTime armed = At("2026-12-24 09:59:00");
  s.Set(3, Every("15"), armed);
  Play(s, armed, {
              // The machine slept from 09:59:00 to 11:02:10: four starts passed; one line says so.
              {"waking after an hour", At("2026-12-24 11:02:10"), false, {{3, TimedStart::Missed, Sec("2026-12-24 10:00:00")}},
               true},
              {"awake again", At("2026-12-24 11:02:40"), false, {}},
              {"the next start is made", At("2026-12-24 11:15:00"), false, {{3, TimedStart::Start, Sec("2026-12-24 11:15:00")}}},
          });
}

// Central Europe: 2026-03-29 02:00 +01:00 becomes 03:00 +02:00; 2026-10-25 03:00 +02:00 becomes
// 02:00 +01:00.
TEST(Scheduler, DaylightSavingChanges) {
  Scheduler spring;
  const LocalTime springArmed = At("2026-03-29 01:59:40", 0, 60);
  spring.Set(4, Daily("02:30:00"), springArmed);
  Play(spring, springArmed, {
                   {"before the change", At("2026-03-29 01:59:55", 0, 60), false, {}},
                   // 02:30 never shows on the clock: it is passed while awake, so made at 03:00:00.
                   {"the clock jumped", At("2026-03-29 03:00:00", 5, 120), false,
                    {{4, TimedStart::Start, Sec("2026-03-29 02:30:00")}}},
               });
  EXPECT_EQ(spring.NextStart(4), Sec("2026-03-30 02:30:00"));

  Scheduler autumn;
  const LocalTime autumnArmed = At("2026-10-25 02:29:50", 0, 120);
  autumn.Set(5, Daily("02:30:00"), autumnArmed);
  autumn.Set(6, Every("30"), autumnArmed);
  Play(autumn, autumnArmed, {
                   {"the first 02:30", At("2026-10-25 02:30:00", 2, 120), false,
                    {{5, TimedStart::Start, Sec("2026-10-25 02:30:00")}, {6, TimedStart::Start, Sec("2026-10-25 02:30:00")}}},
                   {"awake", At("2026-10-25 02:59:55", 0, 120), false, {}},
                   {"the clock went back an hour", At("2026-10-25 02:00:20", 0, 60), false, {}},
                   // Every 30 minutes goes on by the clock; the daily start is not made twice.
                   {"the second 02:30", At("2026-10-25 02:30:00", 4, 60), false,
                    {{6, TimedStart::Start, Sec("2026-10-25 02:30:00")}}},
               });
}

TEST(Scheduler, OnceStartsOnceAndAPastOneNeverComes) {
  Scheduler s;
  const LocalTime armed = At("2026-12-24 07:59:59", 500);
  s.Set(8, Once("2026-12-24 08:00:00"), armed);
  Play(s, armed, {{"on time", At("2026-12-24 08:00:00", 0), false, {{8, TimedStart::Start, Sec("2026-12-24 08:00:00")}}}});
  // A once schedule has no next start after it is made.
  EXPECT_EQ(s.NextStart(8), std::nullopt);
  // The entry stays, but with no start to come there is no look to plan.
  EXPECT_EQ(s.MsUntilNextLook(At("2026-12-24 08:00:01")), std::nullopt);
  Scheduler past;
  // Armed after its time, so no start is set.
  past.Set(9, Once("2026-12-24 08:00:00"), At("2026-12-24 09:00:00"));
  EXPECT_EQ(past.NextStart(9), std::nullopt);
}

TEST(Scheduler, SwitchedOffOrChangedSchedules) {
  Scheduler s;
  const LocalTime now = At("2026-12-24 07:00:00");
  s.Set(1, Daily("08:00:00"), now);
  // An equal schedule returns early and keeps its stored start.
  s.Set(1, Daily("08:00:00"), At("2026-12-24 07:30:00"));  // unchanged: keeps its start
  EXPECT_EQ(s.NextStart(1), Sec("2026-12-24 08:00:00"));
  // A changed schedule is recomputed from now, giving 09:00.
  s.Set(1, Daily("09:00:00"), now);
  EXPECT_EQ(s.NextStart(1), Sec("2026-12-24 09:00:00"));
  MacroSchedule off = Daily("09:00:00");
  off.enabled = false;
  // Switched off, the entry is dropped, so NextStart is nullopt and the later look finds nothing.
  s.Set(1, off, now);
  EXPECT_EQ(s.NextStart(1), std::nullopt);
  EXPECT_EQ(s.Look(At("2026-12-24 09:00:00"), false), std::vector<ScheduleEvent>{});
}

TEST(Scheduler, AtStartUpTheStartsWhileTheProgramWasNotRunningAreMissed) {
  Scheduler s;
  const LocalTime now = At("2026-12-24 12:00:00");
  s.Set(1, Daily("08:00:00"), now);
  s.Set(2, Daily("13:00:00"), now);
  s.Set(3, Once("2026-12-24 09:00:00"), now);
  s.Set(4, Once("2026-12-23 09:00:00"), now);
  const int64_t lastLook = UtcMs(At("2026-12-24 07:00:00"));
  // The last look at 07:00 is the starting point. The 08:00 and 09:00 starts fell before 12:00 and
  // are missed. 13:00 has not come yet, and the 23rd is not after 07:00.
  EXPECT_EQ(s.MissedSince(lastLook, now),
            (std::vector<ScheduleEvent>{{1, TimedStart::Missed, Sec("2026-12-24 08:00:00")},
                                        {3, TimedStart::Missed, Sec("2026-12-24 09:00:00")}}));
}

}  // namespace
}  // namespace xs
