#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"

#include <QStringList>
#include <vector>

// The alarm list file: one stored line per stored alarm, UTF-8, CR LF after every line.
// A file larger than kMaxAlarmListBytes, one of more than kMaxStoredAlarms lines, or one that is not
// valid UTF-8 throws Exception and is left as it is.
void LoadAlarmList(QStringList& alarmLines);
// Far beyond any real use: 16 MiB, and 100,000 alarms (each one a window and a row at start-up).
inline constexpr qint64 kMaxAlarmListBytes = 16LL * 1024 * 1024;
inline constexpr qsizetype kMaxStoredAlarms = 100'000;
void SaveAlarmList(const QStringList& alarmLines);

// The values of one stored alarm as read back from its line.
struct StoredAlarm {
    AlarmKind Kind = akDaily;
    TDateTime AlarmTime = 0;
    int RingSeconds = 0;
    int VolumeLevel = 0;
    QString Text; // line breaks as CR LF
};

// Reads every line of alarmLines in order. An on-date alarm earlier than cutOff (the start of the
// current minute) is removed from alarmLines and not read further; every other line becomes a
// StoredAlarm, in order. A line that cannot be read throws Exception naming the file, the line number
// and the field, and leaves alarmLines as it was.
std::vector<StoredAlarm> ReadStoredAlarms(QStringList& alarmLines, TDateTime cutOff);
