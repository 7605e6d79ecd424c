/*
 * Checks the date-time value the program calculates with: a double counting days from 1899-12-30,
 * with the time of day as its fraction. The tests go from encoding to formatting, parsing back and
 * refusing bad text, with special care for the negative values before that day. The later ones
 * cover Now on a set clock and on the system clock, and the cache that turns UTC into local time.
 * The clock setting and the TZ variable belong to the whole process, so a test that changes one
 * puts it back at its end.
 */
#include "platform/DateTime.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

struct FormatCase {
    const char* Pattern;
    TDateTime Value;
    const char* Expected;
};

// Adding the time is right only from 1899-12-30 on. For earlier days the time has to be
// subtracted, as the tests below do by hand.
TDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

} // namespace

TEST(DateTime, EncodesDaysSince1899_12_30) {
    // 7.5 of 24 hours is 0.3125 of a day.
    EXPECT_DOUBLE_EQ(EncodeTime(7, 30, 0, 0), 0.3125);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 3, 15), 45366.0);
    EXPECT_DOUBLE_EQ(EncodeTime(0, 0, 0, 500), 500.0 / 86'400'000.0);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), Exception);
    EXPECT_THROW(EncodeDate(2023, 2, 29), Exception);
}

TEST(DateTime, FormatsThePatternsOfTheProgram) {
    // A single letter writes a number without padding, so 2 January 2005 in "yy/m/d" is 05/1/2,
    // while doubled letters pad to two digits. Capital letters work like small ones, and n stands
    // for the minute.
    const FormatCase cases[] = {
        {"yyyy/mm/dd hh:mm:ss.zzz", EncodeTime(7, 30, 0, 0), "1899/12/30 07:30:00.000"},
        {"yyyy/mm/dd hh:mm:ss.zzz", At(2024, 3, 15, 14, 0, 5, 42), "2024/03/15 14:00:05.042"},
        {"hh時mm分（今回のみ）", EncodeTime(21, 5, 0, 0), "21時05分（今回のみ）"},
        {"hh時mm分（毎日）", EncodeTime(0, 0, 0, 0), "00時00分（毎日）"},
        // "mm" after the hour is the minute whatever stands between; after the year it is the month.
        {"hh時mm分（yyyyy年mm月dd日）", At(2024, 3, 15, 14, 7), "14時07分（2024年03月15日）"},
        {"yy/m/d h:n:s.z", At(2005, 1, 2, 3, 4, 5, 6), "05/1/2 3:4:5.6"},
        {"HH:NN", EncodeTime(23, 59, 0, 0), "23:59"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Pattern), c.Value), QString::fromUtf8(c.Expected)) << c.Pattern;
}

TEST(DateTime, ReadsBackWhatItWrites) {
    // Before 1899-12-30 a value is negative and its time of day is the absolute value of the fraction.
    const TDateTime before1899 = EncodeDate(1899, 12, 29) - EncodeTime(7, 30, 0, 0);
    const TDateTime year1800 = EncodeDate(1800, 1, 1) - EncodeTime(8, 45, 0, 0);
    // 1899-12-29 is day -1, and 07:30 moves the value a further 0.3125 away from zero.
    EXPECT_DOUBLE_EQ(before1899, -1.3125);
    const struct {
        TDateTime Value;
        const char* Text;
    } cases[] = {
        {0.0, "1899/12/30 00:00:00.000"},
        {EncodeTime(23, 59, 59, 999), "1899/12/30 23:59:59.999"},
        {At(2024, 3, 15, 14, 0), "2024/03/15 14:00:00.000"},
        {At(9999, 12, 31, 23, 59), "9999/12/31 23:59:00.000"},
        {before1899, "1899/12/29 07:30:00.000"},
        {year1800, "1800/01/01 08:45:00.000"},
        {EncodeDate(1, 1, 1) - EncodeTime(23, 59, 59, 999), "0001/01/01 23:59:59.999"},
    };
    for (const auto& c : cases) {
        const QString text = FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss.zzz"), c.Value);
        EXPECT_EQ(text, QString::fromUtf8(c.Text));
        // The text must lead back to the same value, not merely to one that prints alike.
        EXPECT_DOUBLE_EQ(StrToDateTime(text), c.Value) << c.Text;
    }
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh時mm分"), StrToDateTime(QStringLiteral("1899/12/29 07:30:00.000"))),
              QStringLiteral("07時30分"));
    // The value is 08:45:30, and cutting the seconds makes it numerically larger, because later
    // times on a negative day lie further from zero. Rounding down would go the wrong way here.
    EXPECT_DOUBLE_EQ(StartOfMinute(year1800 - EncodeTime(0, 0, 30, 0)), year1800);
    EXPECT_DOUBLE_EQ(FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(8, 45))), year1800);
    // Single digits are accepted when reading, and the seconds may be left out.
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("2024/3/5 7:08")), At(2024, 3, 5, 7, 8));
}

TEST(DateTime, RejectsTextThatIsNoDateTime) {
    for (const char* text : {"", "abc", "2024/13/01 00:00:00.000", "2024/02/30", "1899/12/30 24:00:00.000",
                             "1899/12/30 07:60", "1899-12-30 07:30:00", "1899/12/30 07:30:00.000x"})
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(text)), Exception) << text;
}

TEST(DateTime, NowFollowsTheSettableClock) {
    Clock::SetForTest(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30, 250)));
    EXPECT_DOUBLE_EQ(Now(), At(2026, 12, 16, 10, 20, 30, 250));
    EXPECT_DOUBLE_EQ(StartOfMinute(Now()), At(2026, 12, 16, 10, 20));
    // 10:20:30.250 plus 30 seconds is 10:21:00.250, so the start of the minute moves on by one.
    Clock::AdvanceForTest(30'000);
    EXPECT_DOUBLE_EQ(StartOfMinute(Now()), At(2026, 12, 16, 10, 21));
    // The set time would otherwise stay in force for the tests that run after this one.
    Clock::UseSystemClock();
}

// The zone as the user's session has it, for one test; restored (with the C library's view) at its end.
class LocalZone {
public:
    // Both members are initialised before the body runs, so the old value is read before Set
    // overwrites it.
    explicit LocalZone(const char* tz) : FOld(qgetenv("TZ")), FHadOld(qEnvironmentVariableIsSet("TZ")) { Set(tz); }
    ~LocalZone() {
        if (FHadOld)
            Set(FOld.constData());
        else {
            // An empty TZ is not the same as no TZ, so a variable that was not there must be
            // removed rather than set to an empty text.
            qunsetenv("TZ");
            tzset();
        }
    }
    static void Set(const char* tz) {
        qputenv("TZ", tz);
        // The C library keeps its own reading of TZ until tzset makes it look again.
        tzset();
    }

private:
    QByteArray FOld;
    bool FHadOld;
};

TEST(DateTime, TheLocalTimeLooksUpTheZoneOncePerMinuteAndFollowsItsChanges) {
    // Central European time without a zone database: summer time from the last Sunday of March, 01:00 UTC.
    LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    Clock::LocalTimeCache cache;
    const auto local = [&cache](const char* utc) {
        return cache.Local(QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODateWithMs)).toString(Qt::ISODateWithMs);
    };
    // Half a second before the change the offset is still +01:00. At 01:00 UTC it becomes +02:00,
    // so the local time jumps from 02:00 to 03:00.
    EXPECT_EQ(local("2026-03-29T00:59:59.500Z"), QStringLiteral("2026-03-29T01:59:59.500+01:00"));
    EXPECT_EQ(local("2026-03-29T01:00:00.000Z"), QStringLiteral("2026-03-29T03:00:00.000+02:00")); // at once
    // The user moves to Tokyo: the minute already looked up keeps its offset, the next one has the new zone.
    LocalZone::Set("JST-9");
    EXPECT_EQ(local("2026-03-29T01:00:59.999Z"), QStringLiteral("2026-03-29T03:00:59.999+02:00"));
    EXPECT_EQ(local("2026-03-29T01:01:00.000Z"), QStringLiteral("2026-03-29T10:01:00.000+09:00"));
    // Times before 1970 round their minute down like the others.
    LocalZone::Set("UTC0");
    EXPECT_EQ(local("1969-12-31T23:59:59.500Z"), QStringLiteral("1969-12-31T23:59:59.500Z"));
}

TEST(DateTime, NowOfTheSystemClockIsTheLocalWallTime) {
    const QDateTime before = QDateTime::currentDateTime();
    // The exact instant cannot be known, so Now is held between two readings of Qt's clock.
    const TDateTime now = Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(now, FromQDateTime(before));
    EXPECT_LE(now, FromQDateTime(after));
}
