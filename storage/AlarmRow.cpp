/*
 * Builds the text cells of an alarm's row, either from the alarm's values or from the parsed
 * fields of its stored line. Both routes share the clock patterns and the ringing cells. Of the
 * first two cells exactly one is filled: the set time, or for a timer its duration.
 */
#include "storage/AlarmRow.h"

#include "platform/Integer.h"
#include "storage/AlarmLine.h"

namespace {

QString ClockPattern(AlarmKind kind) {
    switch (kind) {
    case akOnce:
        return QStringLiteral("hh時mm分（今回のみ）");
    case akDaily:
        return QStringLiteral("hh時mm分（毎日）");
    case akWeekdays:
        return QStringLiteral("hh時mm分（土日以外）");
    default:
        return QStringLiteral("hh時mm分（yyyyy年mm月dd日）");
    }
}

// Columns 2 and 3 from the texts of the ringing seconds and the volume level.
QStringList RingingCells(const QString& ringSeconds, const QString& volumeLevel) {
    // Compared as text because a stored line's fields arrive unconverted; without ringing the
    // level cell stays empty, whatever the level.
    if (ringSeconds == u"0")
        return {QStringLiteral("なし"), QString()};
    return {QStringLiteral("約%1秒").arg(ringSeconds), QStringLiteral("レベル%1").arg(volumeLevel)};
}

} // namespace

QStringList AlarmColumnTitles() {
    return {QStringLiteral("設定時刻"), QStringLiteral("タイマ設定時間"), QStringLiteral("鳴動時間"),
            QStringLiteral("音量レベル"), QStringLiteral("通知文")};
}

QString FormatTimerDuration(TDateTime duration) {
    const TimeParts time = DecodeTime(duration);
    // A duration of 1:05:09 gives 65 minutes and 09 seconds.
    return QStringLiteral("%1分%2秒").arg(TwoDigits(time.Hour * 60 + time.Minute), TwoDigits(time.Second));
}

AlarmRowCells FormatAlarmRow(AlarmKind kind, TDateTime alarmTime, int ringSeconds, int volumeLevel,
                             const QString& text) {
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const bool timer = kind == akTimer;
    // For a timer, alarmTime holds the duration, not a moment, so it skips ClockPattern, whose
    // default case would print a date.
    return AlarmRowCells{timer ? QString() : FormatDateTime(ClockPattern(kind), alarmTime),
                         timer ? FormatTimerDuration(alarmTime) : QString()} +
           RingingCells(QString::number(ringSeconds), QString::number(volumeLevel)) + AlarmRowCells{oneLine};
}

AlarmRowCells AlarmRowFromLine(const QStringList& fields) {
    // value() gives an empty string for a missing field; a kind other than 1 or 2 takes the
    // on-date pattern.
    const AlarmKind kind = fields.value(0) == u"1" ? akDaily : fields.value(0) == u"2" ? akWeekdays : akOnDate;
    QString oneLine = fields.value(4);
    oneLine.replace(QString::fromUtf16(kLineBreakMarker), QStringLiteral(" "));
    return AlarmRowCells{FormatDateTime(ClockPattern(kind), StrToDateTime(fields.value(1))), QString()} +
           RingingCells(fields.value(2), fields.value(3)) + AlarmRowCells{oneLine};
}
