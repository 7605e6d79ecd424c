/*
 * Converts between calendar dates, text, milliseconds and TDateTime, a double that counts days
 * from kEpoch with the time of day as its fraction. Reading goes through SplitValue and building
 * from a date and a time through Combine; the two must agree on how values below zero are laid
 * out. Now reads the clock, unless a NowSnapshot is alive, in which case callers share its one
 * frozen time.
 */
#include "platform/DateTime.h"

#include "platform/Clock.h"
#include "platform/Exception.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// Day 0 of a TDateTime; 1900-01-01 is therefore 2.
const QDate kEpoch(1899, 12, 30);

struct Split {
    qint64 Days;
    qint64 MsOfDay;
};

// The whole days and the time of day of a value. As in the classic TDateTime, a negative
// value's time of day is the absolute value of its fraction.
Split SplitValue(TDateTime value) {
    // trunc goes toward zero, which the sign rule needs: -1.25 gives day -1 and 06:00, where floor
    // would give day -2 and 18:00.
    double whole = std::trunc(value);
    auto ms = static_cast<qint64>(std::llround(std::fabs(value - whole) * kMillisecondsPerDay));
    auto days = static_cast<qint64>(whole);
    // Rounding to milliseconds can reach a full day. A value a hair below 1 becomes day 1 at
    // 00:00, and one just above -2 becomes day -2, so the time of day stays below 24 hours.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return {days, ms};
}

// A whole-day date plus a time of day. Before 1899-12-30 the value is negative and, as SplitValue
// reads it, its time of day is the absolute value of the fraction: the time goes further below zero.
TDateTime Combine(double days, TDateTime timeOfDay) {
    // Day -1 at 06:00 is -1 - 0.25 = -1.25, which SplitValue takes apart again.
    return days < 0 ? days - timeOfDay : days + timeOfDay;
}

QString Padded(int number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

QString InvalidDateTimeMessage(const QString& text) {
    return QStringLiteral("「%1」は正しい日付と時刻ではありません。").arg(text);
}

} // namespace

TDateTime EncodeDate(int year, int month, int day) {
    QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        throw Exception(QStringLiteral("%1年%2月%3日は正しい日付ではありません。").arg(year).arg(month).arg(day));
    return static_cast<double>(kEpoch.daysTo(date));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    // 24:00 and a leap second's 60 are refused too, so the result stays below one day.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw Exception(QStringLiteral("%1時%2分%3秒は正しい時刻ではありません。").arg(hour).arg(minute).arg(second));
    qint64 ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / kMillisecondsPerDay;
}

DateParts DecodeDate(TDateTime value) {
    QDate date = kEpoch.addDays(SplitValue(value).Days);
    return {date.year(), date.month(), date.day()};
}

TimeParts DecodeTime(TDateTime value) {
    qint64 ms = SplitValue(value).MsOfDay;
    return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
}

namespace {

// Takes the date and time as the value shows them, whatever its offset, so a time from the clock
// needs no further zone lookup.
TDateTime FromWallTime(const QDateTime& wall) {
    return Combine(static_cast<double>(kEpoch.daysTo(wall.date())),
                   static_cast<double>(wall.time().msecsSinceStartOfDay()) / kMillisecondsPerDay);
}

} // namespace

TDateTime FromQDateTime(const QDateTime& local) {
    return FromWallTime(local.toLocalTime());
}

QDateTime ToQDateTime(TDateTime value) {
    Split split = SplitValue(value);
    return QDateTime(kEpoch.addDays(split.Days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(split.MsOfDay)));
}

// Walks the pattern in runs of the same letter, ignoring case. One letter gives an unpadded number
// and two or more pad it to two digits, except for years and milliseconds. An "m" is a minute when
// the last ASCII letter before it was "h": in "yyyy/mm/dd hh:mm" the first "mm" is the month and
// the second the minute.
QString FormatDateTime(const QString& pattern, TDateTime value) {
    const DateParts date = DecodeDate(value);
    const TimeParts time = DecodeTime(value);
    QString out;
    QChar lastLetter;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const int width = run >= 2 ? 2 : 1;
        if (c == u'y') {
            // One or two letters give the year within its century, 2024 as "24"; three or more
            // give four digits.
            out += run <= 2 ? Padded(date.Year % 100, 2) : Padded(date.Year, 4);
        } else if (c == u'm') {
            out += lastLetter == u'h' ? Padded(time.Minute, width) : Padded(date.Month, width);
        } else if (c == u'd') {
            out += Padded(date.Day, width);
        } else if (c == u'h') {
            out += Padded(time.Hour, width);
        } else if (c == u'n') {
            out += Padded(time.Minute, width);
        } else if (c == u's') {
            out += Padded(time.Second, width);
        } else if (c == u'z') {
            out += Padded(time.Millisecond, run >= 3 ? 3 : 1);
        } else {
            // Anything else is copied from the pattern itself, which keeps its case.
            out += pattern.mid(i, run);
        }
        // Only letters decide whether a following "m" is a minute; other characters do not count.
        if (c.isLetter() && c.unicode() < 128)
            lastLetter = c;
        i += run;
    }
    return out;
}

// Accepts a date, a time or both. A date alone means midnight, and a time alone falls on day 0.
// The year is taken as written, so "24/1/2" is in the year 24.
TDateTime StrToDateTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{1,4})/(\d{1,2})/(\d{1,2}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    const bool hasDate = m.hasMatch() && m.capturedLength(1) > 0;
    const bool hasTime = m.hasMatch() && m.capturedLength(4) > 0;
    // Both parts of the pattern are optional, so blank text matches it and has to be refused here.
    if (!hasDate && !hasTime)
        throw Exception(InvalidDateTimeMessage(text));
    auto number = [&m](int group) { return m.capturedLength(group) > 0 ? m.captured(group).toInt() : 0; };
    try {
        TDateTime date = hasDate ? EncodeDate(number(1), number(2), number(3)) : 0.0;
        TDateTime time = hasTime ? EncodeTime(number(4), number(5), number(6), number(7)) : 0.0;
        return Combine(date, time);
    } catch (const Exception&) {
        // Replaces the message about a single part, such as month 13, with one that quotes the
        // whole text.
        throw Exception(InvalidDateTimeMessage(text));
    }
}

qint64 TimeOfDayMs(TDateTime value) {
    return SplitValue(value).MsOfDay;
}

// A linear count, unlike the value's own split: -1.25 gives -108,000,000 ms, one day and six hours
// below zero, which FromMs turns back into -1.25.
qint64 DateTimeMs(TDateTime value) {
    const Split split = SplitValue(value);
    return split.Days * kMsPerDay + (value < 0 ? -split.MsOfDay : split.MsOfDay);
}

TDateTime FromMs(qint64 milliseconds) {
    return static_cast<double>(milliseconds) / kMillisecondsPerDay;
}

int DayOfTheWeek(TDateTime value) {
    // Qt counts from Monday as 1 to Sunday as 7; day 0 was a Saturday and gives 6.
    return kEpoch.addDays(SplitValue(value).Days).dayOfWeek();
}

namespace {
std::optional<TDateTime> gSnapshot;
}

TDateTime Now() {
    return gSnapshot ? *gSnapshot : FromWallTime(Clock::CurrentLocal());
}

// Only the outermost snapshot reads the clock and, at its end, clears the time. A nested one finds
// the time set and leaves it alone, so the inner scope cannot unfreeze the outer one.
NowSnapshot::NowSnapshot() : FOuter(!gSnapshot) {
    if (FOuter)
        gSnapshot = FromWallTime(Clock::CurrentLocal());
}

NowSnapshot::~NowSnapshot() {
    if (FOuter)
        gSnapshot.reset();
}

// Rebuilds the value from whole numbers instead of subtracting seconds, so no rounding error
// creeps in: 10:15:42.300 becomes the same double that EncodeDate and EncodeTime give for 10:15.
TDateTime StartOfMinute(TDateTime value) {
    const DateParts date = DecodeDate(value);
    const TimeParts time = DecodeTime(value);
    return Combine(EncodeDate(date.Year, date.Month, date.Day), EncodeTime(time.Hour, time.Minute, 0, 0));
}
