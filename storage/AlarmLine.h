#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"

#include <QStringList>

// Stands for a CR LF inside a notification text, so that every stored alarm stays on one line of the file.
inline constexpr char16_t kLineBreakMarker[] = u"＜ネモリアが改行コードを置き換えました＞";

// The stored line of an alarm: kind,yyyy/mm/dd hh:mm:ss.zzz,ringing seconds,volume level,"text".
QString FormatAlarmLine(AlarmKind kind, TDateTime alarmTime, int ringSeconds, int volumeLevel, const QString& text);

// The fields of a stored line, quotes removed.
QStringList ParseAlarmLine(const QString& line);
