#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"

#include <QStringList>

// The five cells of an alarm's row in the alarm list: set time, timer duration, ringing time,
// volume level, notification text on one line.
using AlarmRowCells = QStringList;

QStringList AlarmColumnTitles();

AlarmRowCells FormatAlarmRow(AlarmKind kind, TDateTime alarmTime, int ringSeconds, int volumeLevel,
                             const QString& text);

// The row of a stored alarm from the fields of its line. Throws Exception when field 1 is no date-time.
AlarmRowCells AlarmRowFromLine(const QStringList& fields);

// "%.2d分%.2d秒" of a timer's duration, with the hours counted as minutes.
QString FormatTimerDuration(TDateTime duration);
