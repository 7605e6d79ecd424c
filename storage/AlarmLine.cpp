/*
 * Converts between an alarm's values and its stored line; parsing leaves the line break marker in
 * the text for the caller to turn back.
 */
#include "storage/AlarmLine.h"

#include "platform/DelimitedText.h"

QString FormatAlarmLine(AlarmKind kind, TDateTime alarmTime, int ringSeconds, int volumeLevel, const QString& text) {
    QString prepared = text;
    prepared.replace(u'"', QStringLiteral("\"\""));
    prepared.replace(QStringLiteral("\r\n"), QString::fromUtf16(kLineBreakMarker));
    // The text is filled in last, so a "%1" typed in it is not replaced.
    return QStringLiteral("%1,%2,%3,%4,\"%5\"")
        .arg(kind)
        .arg(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss.zzz"), alarmTime))
        .arg(ringSeconds)
        .arg(volumeLevel)
        .arg(prepared);
}

QStringList ParseAlarmLine(const QString& line) {
    return SplitDelimitedText(line);
}
