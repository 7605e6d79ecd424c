#pragma once

// The kind of an alarm. Values 0 to 3 are the items of the repeat choice, 4 the timer mode.
using AlarmKind = int;

inline constexpr AlarmKind akOnce = 0;
inline constexpr AlarmKind akDaily = 1;
inline constexpr AlarmKind akWeekdays = 2;
inline constexpr AlarmKind akOnDate = 3;
inline constexpr AlarmKind akTimer = 4;

// Daily, weekday and on-date alarms are stored in the alarm list file; the others live only while the program runs.
inline constexpr bool IsStoredKind(AlarmKind kind) {
    return kind == akDaily || kind == akWeekdays || kind == akOnDate;
}
