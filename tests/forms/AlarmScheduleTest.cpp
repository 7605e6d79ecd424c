// The notifier's time arithmetic, on the local wall clock of real time zones: the trigger engine is
// walked through the nights their clocks change, as a running program's ticks would walk it.
#include "forms/AlarmSchedule.h"
#include "forms/NotifierLife.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The wall-clock time of a zone at a UTC instant, as the program's clock reads it there.
TDateTime WallTime(const QTimeZone& zone, qint64 utcMs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs, zone);
    const QTime time = local.time();
    return EncodeDate(local.date().year(), local.date().month(), local.date().day()) +
           EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

// Half a second of real time later on a clock that does not change.
TDateTime AfterLead(TDateTime now) {
    return FromMs(DateTimeMs(now) + AlarmSchedule::kLeadMs);
}

struct Ring {
    qint64 Day;         // the local day it rang for
    qint64 AtMs;        // the wall-clock time it rang, ms since 1899-12-30
    bool Passed;        // shown as passed (its time was skipped)
    qint64 AfterLeadMs; // the wall-clock time half a second of real time after it rang
};

// One tick: the wall clock then, and half a second of real time later.
struct Tick {
    TDateTime Now;
    TDateTime AfterLead;
};

// The wall-clock times of a zone over a span of real time, in steps of stepMs: the ticks of a program
// that sleeps between them; within fineMs of the instant fineAtUtcMs, every half second, as the
// engine ticks once a window is near.
std::vector<Tick> Ticks(const QTimeZone& zone, qint64 fromUtcMs, qint64 toUtcMs, qint64 stepMs = 30'000,
                        qint64 fineAtUtcMs = 0, qint64 fineMs = 0) {
    std::vector<Tick> ticks;
    for (qint64 t = fromUtcMs; t <= toUtcMs;) {
        ticks.push_back({WallTime(zone, t), WallTime(zone, t + AlarmSchedule::kLeadMs)});
        t += std::abs(t - fineAtUtcMs) <= fineMs ? 500 : stepMs;
    }
    return ticks;
}

// One clock alarm's life over those ticks, as its window lives it: a window passed unseen shows as
// passed, else the alarm rings when its time has come; either is closed at once and waits out its
// minute, as a closed repeating alarm does.
std::vector<Ring> Walk(AlarmKind kind, TDateTime alarmTime, const std::vector<Tick>& ticks) {
    using What = NotifierLife::Change::What;
    std::vector<Ring> rings;
    TDateTime afterLead = 0;
    NotifierLife life([&afterLead] { return afterLead; });
    life.Setup(kind, alarmTime);
    if (!ticks.empty())
        life.Arm(true, ticks.front().Now);
    for (const auto& [now, lead] : ticks) {
        afterLead = lead;
        const NotifierLife::Change change = life.Tick(now);
        if (change.what != What::PopUp && change.what != What::PopUpPassed)
            continue;
        rings.push_back({life.LastDay(), DateTimeMs(now), change.what == What::PopUpPassed, DateTimeMs(lead)});
        life.CloseRepeating(now);
    }
    return rings;
}

qint64 Utc(const QTimeZone& zone, int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone).toMSecsSinceEpoch();
}

// Every daily alarm at a quarter hour near a change of a zone's clock, and at the wall-clock times the
// change starts from and goes to, rings once per local day, at its wall-clock time, or, when the change
// skips that time, at the change, shown as passed. The ticks come every half second for the minutes
// around the change, where the lead before an alarm at the change's own time falls.
void ExpectOnceADayAround(const QTimeZone& zone, qint64 changeUtcMs) {
    const qint64 from = changeUtcMs - 30 * 3'600'000LL, to = changeUtcMs + 30 * 3'600'000LL;
    const TDateTime changeLocal = WallTime(zone, changeUtcMs);
    const std::vector<Tick> ticks = Ticks(zone, from, to, 30'000, changeUtcMs, 3 * 60'000);
    std::vector<TDateTime> alarms;
    for (int quarter = 0; quarter < 96; ++quarter)
        alarms.push_back(EncodeTime(quarter / 4, quarter % 4 * 15, 0, 0));
    // The minute the clock reads just before the change, and the one it reads just after.
    for (const qint64 side : {-1LL, 0LL})
        alarms.push_back(
            FromMs(TimeOfDayMs(WallTime(zone, changeUtcMs + side)) / 60'000 * 60'000 + (side < 0 ? 60'000 : 0)));
    for (const TDateTime alarm : alarms) {
        // Only the times within four hours of the change's wall time can be touched by it.
        const qint64 distance = std::abs(TimeOfDayMs(alarm) - TimeOfDayMs(changeLocal));
        if (std::min(distance, kMsPerDay - distance) > 4 * 3'600'000LL)
            continue;
        const std::vector<Ring> rings = Walk(akDaily, alarm, ticks);
        std::map<qint64, int> perDay;
        for (const Ring& ring : rings) {
            ++perDay[ring.Day];
            const qint64 late = ring.AtMs - (ring.Day * kMsPerDay + TimeOfDayMs(alarm));
            if (!ring.Passed) {
                // Never before the clock shows its time, but for the lead: an alarm at the time the clock
                // is set back from rings when that time comes round again.
                EXPECT_GE(ring.AfterLeadMs, ring.Day * kMsPerDay + TimeOfDayMs(alarm))
                    << zone.id().toStdString() << " " << FormatDateTime(QStringLiteral("hh:mm"), alarm).toStdString()
                    << ": rang before its time came";
                EXPECT_TRUE(late >= -500 && late < 60'000)
                    << zone.id().toStdString() << " " << FormatDateTime(QStringLiteral("hh:mm"), alarm).toStdString()
                    << ": rang " << late << " ms from its time";
            }
        }
        // The two whole local days in the span (the first and last are partial).
        const qint64 firstDay = DateTimeMs(WallTime(zone, from)) / kMsPerDay + 1;
        for (qint64 day = firstDay; day < firstDay + 2; ++day)
            EXPECT_EQ(perDay[day], 1) << zone.id().toStdString() << " alarm "
                                      << FormatDateTime(QStringLiteral("hh:mm"), alarm).toStdString() << " day " << day;
    }
}

} // namespace

TEST(AlarmSchedule, EveryKindOpensItsTriggerWindowAtItsBounds) {
    const TDateTime day = EncodeDate(2026, 12, 16);
    const TDateTime friday = EncodeDate(2026, 12, 18), saturday = EncodeDate(2026, 12, 19);
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        TDateTime Now;
        bool Comes;
    } cases[] = {
        {"once, 500 ms early", akOnce, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 29, 59, 500), true},
        {"once, 501 ms early", akOnce, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 29, 59, 499), false},
        {"once, a minute late", akOnce, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 31, 0, 0), false},
        {"daily at 00:00, 500 ms before midnight", akDaily, 0, day + EncodeTime(23, 59, 59, 500), true},
        {"weekdays, Friday", akWeekdays, EncodeTime(7, 30, 0, 0), friday + EncodeTime(7, 30, 10, 0), true},
        {"weekdays, Saturday", akWeekdays, EncodeTime(7, 30, 0, 0), saturday + EncodeTime(7, 30, 10, 0), false},
        {"weekdays at 00:00, Friday night (Saturday's)", akWeekdays, 0, friday + EncodeTime(23, 59, 59, 600), false},
        {"on a date, its minute", akOnDate, day + EncodeTime(10, 20, 0, 0), day + EncodeTime(10, 20, 59, 999), true},
        {"on a date, the day before", akOnDate, day + EncodeTime(10, 20, 0, 0), day - 1 + EncodeTime(10, 20, 10, 0),
         false},
    };
    for (const auto& c : cases) {
        qint64 lastDay = -1;
        EXPECT_EQ(AlarmSchedule::HasCome(c.Kind, c.Alarm, c.Now, AfterLead(c.Now), lastDay), c.Comes) << c.What;
    }
}

// The nights the clocks change, in zones with each kind of change: an hour forward and back in the
// northern and the southern summer, half an hour (Lord Howe), and none (Tokyo); and a clock set back
// and forward by hand.
TEST(AlarmSchedule, ADailyAlarmRingsOnceADayAcrossTheClocksChanges) {
    const struct {
        const char* Zone;
        int Year, Month, Day, Hour, Minute; // a UTC instant just after the change
    } changes[] = {
        {"Europe/Berlin", 2026, 3, 29, 1, 0},       {"Europe/Berlin", 2026, 10, 25, 1, 0},
        {"America/New_York", 2026, 3, 8, 7, 0},     {"America/New_York", 2026, 11, 1, 6, 0},
        {"Australia/Sydney", 2026, 4, 4, 16, 0},    {"Australia/Sydney", 2026, 10, 3, 16, 0},
        {"Australia/Lord_Howe", 2026, 4, 4, 15, 0}, {"Australia/Lord_Howe", 2026, 10, 3, 15, 30},
        {"Asia/Tokyo", 2026, 6, 1, 0, 0},
    };
    for (const auto& c : changes) {
        const QTimeZone zone(c.Zone);
        ASSERT_TRUE(zone.isValid()) << c.Zone;
        ExpectOnceADayAround(
            zone,
            QDateTime(QDate(c.Year, c.Month, c.Day), QTime(c.Hour, c.Minute), QTimeZone::utc()).toMSecsSinceEpoch());
    }
}

// The autumn night in Berlin, hour by hour: a daily alarm in the repeated hour rings at its first pass
// (CEST) only; one after it rings once (CET). In spring 02:30 does not exist: it shows as passed at the
// jump to 03:00.
TEST(AlarmSchedule, TheRepeatedHourRingsAtItsFirstPassAndTheSkippedOneAtTheJump) {
    const QTimeZone berlin("Europe/Berlin");
    const qint64 autumnFrom = Utc(berlin, 2026, 10, 25, 1, 59), autumnTo = autumnFrom + 3 * 3'600'000LL;
    const std::vector<Tick> autumn = Ticks(berlin, autumnFrom, autumnTo, 500);
    const std::vector<Ring> at0230 = Walk(akDaily, EncodeTime(2, 30, 0, 0), autumn);
    ASSERT_EQ(at0230.size(), 1u);
    EXPECT_FALSE(at0230[0].Passed);
    EXPECT_EQ(Walk(akDaily, EncodeTime(3, 30, 0, 0), autumn).size(), 1u);
    EXPECT_EQ(Walk(akOnDate, EncodeDate(2026, 10, 25) + EncodeTime(3, 30, 0, 0), autumn).size(), 1u);
    // Ringing at its first pass: 31 minutes after the start, on the summer clock.
    EXPECT_EQ(at0230[0].AtMs % kMsPerDay / 60'000, 2 * 60 + 29);

    const qint64 springFrom = Utc(berlin, 2026, 3, 29, 1, 59);
    const std::vector<Ring> spring =
        Walk(akDaily, EncodeTime(2, 30, 0, 0), Ticks(berlin, springFrom, springFrom + 3'600'000LL, 500));
    ASSERT_EQ(spring.size(), 1u);
    EXPECT_TRUE(spring[0].Passed);
    EXPECT_EQ(spring[0].AtMs % kMsPerDay / 1000, 3 * 3600);
}

TEST(AlarmSchedule, AClockSetBackOrForwardByHandRingsADailyAlarmOnceADay) {
    const TDateTime day = EncodeDate(2026, 12, 16), alarm = EncodeTime(9, 0, 0, 0);
    qint64 lastDay = -1;
    ASSERT_TRUE(AlarmSchedule::HasCome(akDaily, alarm, day + EncodeTime(9, 0, 0, 0),
                                       AfterLead(day + EncodeTime(9, 0, 0, 0)), lastDay));
    // Set back an hour: its time comes round again today.
    EXPECT_FALSE(AlarmSchedule::HasCome(akDaily, alarm, day + EncodeTime(9, 0, 5, 0),
                                        AfterLead(day + EncodeTime(9, 0, 5, 0)), lastDay));
    // Forward over tomorrow's time: shown as passed, tomorrow's ring.
    EXPECT_TRUE(
        AlarmSchedule::PassedUnseen(akDaily, alarm, day + EncodeTime(9, 5, 0, 0), day + 1 + EncodeTime(10, 0, 0, 0)));
    EXPECT_EQ(AlarmSchedule::LatestOccurrenceDay(alarm, day + 1 + EncodeTime(10, 0, 0, 0)),
              DateTimeMs(day) / kMsPerDay + 1);
    EXPECT_TRUE(AlarmSchedule::HasCome(akDaily, alarm, day + 2 + EncodeTime(9, 0, 0, 0),
                                       AfterLead(day + 2 + EncodeTime(9, 0, 0, 0)), lastDay));
}

// Every zone of the system's time-zone data, over 2026 and 2027: around each change of its clock,
// each daily alarm at a quarter hour rings once per local day.
TEST(AlarmSchedule, EveryZoneRingsEachDailyAlarmOnceADayAroundEachChange) {
    const qint64 from = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2028, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    int changes = 0;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        const QTimeZone zone(id);
        for (const QTimeZone::OffsetData& change :
             zone.transitions(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()),
                              QDateTime::fromMSecsSinceEpoch(to, QTimeZone::utc()))) {
            ExpectOnceADayAround(zone, change.atUtc.toMSecsSinceEpoch());
            ++changes;
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(changes, 100) << "the system's time-zone data has too few changes to be real";
}

TEST(AlarmSchedule, ARingIsLateOncePastItsMinuteAndItsRingingTime) {
    const TDateTime day = EncodeDate(2026, 12, 16);
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        TDateTime Now;
        qint64 RingMs;
        bool Late;
    } cases[] = {
        {"daily, in its lead", akDaily, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 29, 59, 500), 15'000, false},
        {"daily, ringing its 60 s out", akDaily, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 31, 0, 0), 60'000, false},
        {"daily, three minutes on", akDaily, EncodeTime(7, 30, 0, 0), day + EncodeTime(7, 33, 0, 0), 15'000, true},
        {"daily at 00:00, in its lead before midnight", akDaily, 0, day + EncodeTime(23, 59, 59, 500), 15'000, false},
        {"on a date, three minutes on", akOnDate, day + EncodeTime(10, 20, 0, 0), day + EncodeTime(10, 23, 0, 0), 1'000,
         true},
        {"a timer is never late", akTimer, EncodeTime(0, 5, 0, 0), day + EncodeTime(10, 23, 0, 0), 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmSchedule::RingIsLate(c.Kind, c.Alarm, c.Now, c.RingMs), c.Late) << c.What;
}

// The countdown: each shown second lasts two ticks whatever the ticks' jitter, the last is 00分02秒,
// and the timer fires one tick before the full duration.
TEST(AlarmSchedule, TheCountdownShowsEachSecondForTwoTicksAndEndsOn2) {
    const TDateTime start = EncodeDate(2026, 12, 16) + EncodeTime(10, 0, 0, 0);
    const TDateTime duration = EncodeTime(0, 0, 8, 0);
    for (const int jitter : {-120, -3, 0, 7, 140}) {
        QStringList shown;
        qint64 firedAt = -1;
        for (int tick = 1; tick <= 20 && firedAt < 0; ++tick) {
            const TDateTime now = FromMs(DateTimeMs(start) + tick * 500 + jitter);
            const qint64 remaining = AlarmSchedule::TimerRemainingMs(duration, start, now);
            if (remaining <= 0)
                firedAt = tick;
            else
                shown << AlarmSchedule::RemainingText(remaining).mid(3, 6);
        }
        SCOPED_TRACE(jitter);
        EXPECT_EQ(shown,
                  QStringList({"00分08秒", "00分08秒", "00分07秒", "00分07秒", "00分06秒", "00分06秒", "00分05秒",
                               "00分05秒", "00分04秒", "00分04秒", "00分03秒", "00分03秒", "00分02秒", "00分02秒"}));
        EXPECT_EQ(firedAt, 15);
    }
    EXPECT_EQ(AlarmSchedule::RemainingText(59'000), QStringLiteral("（残り01分00秒）"));
    EXPECT_EQ(AlarmSchedule::NoTimeLeftText(), QStringLiteral("（残り00分00秒）"));
}
