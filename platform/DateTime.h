#pragma once

#include <QDateTime>
#include <QString>

// A point in local time or a duration as a count of days since 1899-12-30 00:00;
// the fraction is the time of day. 0.5 is noon, one minute is 1/1440.
using TDateTime = double;

inline constexpr double kMillisecondsPerDay = 86'400'000.0;

struct DateParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
};

struct TimeParts {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// Throws Exception when a part is out of range.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

TDateTime FromQDateTime(const QDateTime& local);
QDateTime ToQDateTime(TDateTime value);

// The date-time pattern letters used by the program, case-insensitive:
//   yy two-digit year, a run of three or more y the four-digit year;
//   m / mm month, or minute when the last pattern letter before it was an hour;
//   d / dd day; h / hh hour 0-23; n / nn minute; s / ss second; z / zzz milliseconds.
// Every other character is copied unchanged. The date separator is "/" and the time separator ":".
QString FormatDateTime(const QString& pattern, TDateTime value);

// Reads "y/m/d", "h:n[:s[.z]]" or "y/m/d h:n[:s[.z]]", which includes everything that
// FormatDateTime("yyyy/mm/dd hh:mm:ss.zzz") writes. Throws Exception on anything else.
TDateTime StrToDateTime(const QString& text);

// Whole milliseconds, for comparisons that must be exact at their bounds.
inline constexpr qint64 kMsPerDay = 86'400'000;
// The time of day of a value (the absolute value of its fraction), 0 to kMsPerDay - 1.
qint64 TimeOfDayMs(TDateTime value);
// A date and time as milliseconds since 1899-12-30 00:00, or a duration as milliseconds.
qint64 DateTimeMs(TDateTime value);
TDateTime FromMs(qint64 milliseconds);
// The day of the week, Monday 1 to Sunday 7.
int DayOfTheWeek(TDateTime value);

// The current local date and time, from the settable clock.
TDateTime Now();

// While one exists, Now() gives the time at which it was made: a batch of work that happens at one
// instant reads the clock once. Only for work that runs no nested event loop.
class NowSnapshot {
public:
    NowSnapshot();
    ~NowSnapshot();
    NowSnapshot(const NowSnapshot&) = delete;
    NowSnapshot& operator=(const NowSnapshot&) = delete;

private:
    bool FOuter;
};

// The date and time with seconds and milliseconds set to 0.
TDateTime StartOfMinute(TDateTime value);
