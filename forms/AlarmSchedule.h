#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"

#include <QString>

// When a notifier's alarm comes: the time arithmetic of the trigger engine, with no widgets, so that
// it can be tabled across time zones and clock changes. Every time is the local wall clock as the
// user's clock shows it (TDateTime), read from the clock and the zone's rules by the caller; an alarm
// time is a time of day (once, daily, weekdays), a date and time (on a date) or a duration (timer).
namespace AlarmSchedule {

// The trigger window opens this long before the alarm time and stays open for one minute after it.
inline constexpr qint64 kLeadMs = 500;
inline constexpr qint64 kMinuteMs = 60'000;

// Whether now lies in the trigger window [alarm time − 500 ms, alarm time + 1 minute) of a clock alarm
// (of its next occurrence for a time of day: the window may run across midnight).
bool InTriggerWindow(AlarmKind kind, TDateTime alarmTime, TDateTime now);

// The milliseconds until the trigger window next opens; 0 while it is open (or passed, for a date).
qint64 MsUntilWindowOpens(AlarmKind kind, TDateTime alarmTime, TDateTime now);

// The milliseconds until the trigger window of a time of day that holds now closes.
qint64 MsUntilWindowCloses(TDateTime alarmTime, TDateTime now);

// Whether an occurrence at that local time (ms since 1899-12-30) rings: weekdays skip Saturday and
// Sunday, every other kind rings.
bool RingsAt(AlarmKind kind, qint64 occurrenceMs);

// The local day (days since 1899-12-30) of the occurrence of a time of day whose trigger window holds
// now: the day before, 500 ms before midnight, for an alarm at 00:00.
qint64 OccurrenceDay(TDateTime alarmTime, TDateTime now);

// Whether a whole trigger window of a clock alarm lay between the last watching tick and now: the
// computer slept, the program was stopped, or the clock jumped over it (the spring night skips the
// hour). A weekday alarm's Saturday and Sunday windows do not count.
bool PassedUnseen(AlarmKind kind, TDateTime alarmTime, TDateTime lastWatched, TDateTime now);

// The local day of the latest occurrence of a time of day at or before now.
qint64 LatestOccurrenceDay(TDateTime alarmTime, TDateTime now);

// Whether a clock alarm's time has come at now. Daily and weekday alarms ring once a local day,
// whatever the clock does (the repeated hour of the autumn night, a clock set back after the alarm
// rang): lastDay is the day each last rang, and is set when it rings. afterLead is the wall-clock time
// kLeadMs of real time after now: in the lead before its time, an alarm rings only if the clock gets
// there within the lead; one set back just then (the autumn change at the alarm's very time) brings
// that time round again later, and it rings then.
bool HasCome(AlarmKind kind, TDateTime alarmTime, TDateTime now, TDateTime afterLead, qint64& lastDay);

// Whether an alarm on screen that rings at now rings later than its minute and its ringing time allow:
// the program was stopped (or the computer slept) between its pop-up and now, and a ring that late
// helps nobody; it shows as passed instead, as one found passed when it is due. A timer is never late.
bool RingIsLate(AlarmKind kind, TDateTime alarmTime, TDateTime now, qint64 ringMs);

// A timer's remaining time at a tick: its duration less the time since its start and one tick ahead.
// The time since the start is read from the wall clock, so a computer that was suspended or stalled
// fires on time, and rounded to the timer's own half-second ticks, so that every shown second lasts
// one second whatever the ticks' jitter.
qint64 TimerRemainingMs(TDateTime duration, TDateTime start, TDateTime now);

// What the list shows of a remaining time: "（残り%.2d分%.2d秒）" of the remaining time plus 1.5 s,
// which for a whole number of seconds runs 01分00秒 … 00分02秒 (each for two ticks).
QString RemainingText(qint64 remainingMs);
// What the list shows once the timer has fired: "（残り00分00秒）".
QString NoTimeLeftText();

} // namespace AlarmSchedule
