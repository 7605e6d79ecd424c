/*
 * Works out, in milliseconds of the local wall clock, when an alarm is due, missed or late, and
 * what a timer has left. Times of day are measured around a 24-hour circle, dated alarms as plain
 * differences. At each watching tick of a clock alarm, NotifierLife asks PassedUnseen first, then
 * HasCome, and sleeps by MsUntilWindowOpens if neither holds. No state is kept here: the day of
 * the last ring belongs to the caller, and HasCome updates it.
 */
#include "forms/AlarmSchedule.h"

#include "platform/Integer.h"

#include <algorithm>

namespace AlarmSchedule {

namespace {

// The countdown shows the remaining time rounded up by this much (01分00秒 for a full minute).
constexpr qint64 kShownAheadMs = 1'500;
constexpr qint64 kTickMs = 500;

// The milliseconds from one time of day to the next occurrence of another.
qint64 MsUntilTimeOfDay(qint64 from, qint64 to) {
    // The remainder of a negative difference is negative in C++, so a day is added and the
    // remainder taken again: 23:59 to 00:01 gives 120000. Equal times give 0, not a whole day.
    return ((to - from) % kMsPerDay + kMsPerDay) % kMsPerDay;
}

qint64 DayOf(qint64 ms) {
    // Rounds down for times before day 0 too: -1 ms falls on day -1, where plain division would
    // give 0.
    return ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
}

bool IsWeekend(qint64 day) {
    const int weekday = DayOfTheWeek(FromMs(day * kMsPerDay));
    return weekday == 6 || weekday == 7;
}

} // namespace

bool InTriggerWindow(AlarmKind kind, TDateTime alarmTime, TDateTime now) {
    if (kind == akOnDate) {
        const qint64 at = DateTimeMs(now), alarm = DateTimeMs(alarmTime);
        return alarm - kLeadMs <= at && at < alarm + kMinuteMs;
    }
    // For an alarm at 00:00 the window opens at -500 ms; at 23:59:59.700 the wrapped distance is
    // 200, so it is open.
    const qint64 sinceOpening = MsUntilTimeOfDay(TimeOfDayMs(alarmTime) - kLeadMs, TimeOfDayMs(now));
    return sinceOpening < kLeadMs + kMinuteMs;
}

qint64 MsUntilWindowOpens(AlarmKind kind, TDateTime alarmTime, TDateTime now) {
    if (kind == akTimer || InTriggerWindow(kind, alarmTime, now))
        return 0;
    if (kind == akOnDate)
        return std::max<qint64>(DateTimeMs(alarmTime) - kLeadMs - DateTimeMs(now), 0);
    return MsUntilTimeOfDay(TimeOfDayMs(now), TimeOfDayMs(alarmTime) - kLeadMs);
}

qint64 MsUntilWindowCloses(TDateTime alarmTime, TDateTime now) {
    return MsUntilTimeOfDay(TimeOfDayMs(now), TimeOfDayMs(alarmTime) + kMinuteMs);
}

bool RingsAt(AlarmKind kind, qint64 occurrenceMs) {
    return kind != akWeekdays || !IsWeekend(DayOf(occurrenceMs));
}

qint64 OccurrenceDay(TDateTime alarmTime, TDateTime now) {
    const qint64 sinceAlarm = MsUntilTimeOfDay(TimeOfDayMs(alarmTime), TimeOfDayMs(now));
    const qint64 fromAlarm = sinceAlarm >= kMsPerDay - kLeadMs ? sinceAlarm - kMsPerDay : sinceAlarm;
    return DayOf(DateTimeMs(now) - fromAlarm);
}

qint64 LatestOccurrenceDay(TDateTime alarmTime, TDateTime now) {
    return DayOf(DateTimeMs(now) - MsUntilTimeOfDay(TimeOfDayMs(alarmTime), TimeOfDayMs(now)));
}

bool PassedUnseen(AlarmKind kind, TDateTime alarmTime, TDateTime lastWatched, TDateTime now) {
    if (kind == akTimer || lastWatched == 0)
        return false;
    const qint64 at = DateTimeMs(now), last = DateTimeMs(lastWatched);
    if (kind == akOnDate) {
        const qint64 opened = DateTimeMs(alarmTime) - kLeadMs;
        return last < opened && opened + kLeadMs + kMinuteMs <= at;
    }
    // The latest opening of the window at or before now.
    const qint64 sinceOpened = MsUntilTimeOfDay(TimeOfDayMs(alarmTime) - kLeadMs, TimeOfDayMs(now));
    const qint64 opened = at - sinceOpened;
    // A tick since the opening has already seen this window, and one still open is left to
    // HasCome.
    if (last >= opened || sinceOpened < kLeadMs + kMinuteMs)
        return false;
    return RingsAt(kind, opened + kLeadMs);
}

bool HasCome(AlarmKind kind, TDateTime alarmTime, TDateTime now, TDateTime afterLead, qint64& lastDay) {
    if (!InTriggerWindow(kind, alarmTime, now))
        return false;
    const qint64 untilAlarm = kind == akOnDate ? DateTimeMs(alarmTime) - DateTimeMs(now)
                                               : MsUntilTimeOfDay(TimeOfDayMs(now), TimeOfDayMs(alarmTime));
    // Once a time of day is past, untilAlarm wraps to nearly a day, so the upper bound keeps it
    // out of the lead.
    const bool inLead = untilAlarm > 0 && untilAlarm <= kLeadMs;
    if (inLead && DateTimeMs(afterLead) - DateTimeMs(now) < untilAlarm)
        return false;
    if (kind != akDaily && kind != akWeekdays)
        return true;
    const qint64 day = OccurrenceDay(alarmTime, now);
    if (day == lastDay || (kind == akWeekdays && IsWeekend(day)))
        return false;
    // Set only after every refusal, so a tick that does not ring leaves the day's ring available.
    lastDay = day;
    return true;
}

bool RingIsLate(AlarmKind kind, TDateTime alarmTime, TDateTime now, qint64 ringMs) {
    if (kind == akTimer)
        return false;
    qint64 sinceAlarm = DateTimeMs(now) - DateTimeMs(alarmTime);
    if (kind != akOnDate) {
        // Since its latest occurrence; one 500 ms ahead (the lead before midnight) is not a day late.
        sinceAlarm = MsUntilTimeOfDay(TimeOfDayMs(alarmTime), TimeOfDayMs(now));
        if (sinceAlarm >= kMsPerDay - kLeadMs)
            sinceAlarm -= kMsPerDay;
    }
    return sinceAlarm > kMinuteMs + ringMs;
}

qint64 TimerRemainingMs(TDateTime duration, TDateTime start, TDateTime now) {
    const qint64 elapsed = DateTimeMs(now) - DateTimeMs(start);
    // Rounds to the nearest tick: 740 ms counts as one, 760 ms as two.
    const qint64 ticks = (elapsed + kTickMs / 2) / kTickMs;
    // A one-minute timer reaches 0 at 59.5 s: it pops up on that tick and first rings on the next,
    // at 60 s.
    return DateTimeMs(duration) - (ticks * kTickMs + kLeadMs);
}

namespace {
QString RemainingOf(qint64 minutes, qint64 seconds) {
    return QStringLiteral("（残り%1分%2秒）").arg(TwoDigits(minutes), TwoDigits(seconds));
}
} // namespace

QString RemainingText(qint64 remainingMs) {
    const qint64 shown = std::max<qint64>(remainingMs, 0) + kShownAheadMs;
    // Minutes are not carried into hours: a 90-minute remainder shows 90 or 91 minutes.
    return RemainingOf(shown / kMinuteMs, shown / 1000 % 60);
}

QString NoTimeLeftText() {
    return RemainingOf(0, 0);
}

} // namespace AlarmSchedule
