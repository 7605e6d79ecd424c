#include "platform/TickTimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

// Runs the event loop until the condition holds; false if it never did within 10 s.
static bool RunUntil(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

TEST(TickTimer, EnabledTimersShareTheWakeUpsAndASleeperSkipsThemUntilItsTime) {
    TickTimer awake, sleeper, disabled;
    int awakeTicks = 0, sleeperTicks = 0, disabledTicks = 0;
    QObject::connect(&awake, &TickTimer::Timer, [&] { ++awakeTicks; });
    QObject::connect(&sleeper, &TickTimer::Timer, [&] { ++sleeperTicks; });
    QObject::connect(&disabled, &TickTimer::Timer, [&] { ++disabledTicks; });
    awake.SetEnabled(true);
    sleeper.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return sleeperTicks == 1; }));

    QElapsedTimer slept;
    slept.start();
    sleeper.SleepFor(1'200);
    EXPECT_GT(sleeper.RemainingSleepMs(), 1'000);
    const int awakeBefore = awakeTicks;
    ASSERT_TRUE(RunUntil([&] { return sleeperTicks == 2; }));
    EXPECT_GE(slept.elapsed(), 1'200 - 50);
    EXPECT_GE(awakeTicks - awakeBefore, 2);
    EXPECT_EQ(sleeper.RemainingSleepMs(), 0);
    EXPECT_EQ(disabledTicks, 0);

    // Enabling again ends a sleep: the timer ticks at the next wake-up.
    sleeper.SleepFor(60'000);
    sleeper.SetEnabled(false);
    sleeper.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return sleeperTicks == 3; }));
}

// A date alarm two months away, alone: its sleep is longer than a timer's int milliseconds can hold,
// and the wake-up must still be scheduled (a day at most, then it waits again).
TEST(TickTimer, ASleepOfMonthsStillSchedulesAWakeUp) {
    TickTimer sleeper;
    sleeper.SetEnabled(true);
    sleeper.SleepFor(qint64(61) * 24 * 3'600'000);
    const int wakeUp = TickTimer::NextWakeUpMsForTest();
    EXPECT_GT(wakeUp, 23 * 3'600'000);
    EXPECT_LE(wakeUp, 24 * 3'600'000);
    sleeper.SetEnabled(false);
    EXPECT_EQ(TickTimer::NextWakeUpMsForTest(), -1);
}

TEST(TickTimer, ATestWakeUpTicksEveryEnabledTimerAsleepOrNot) {
    TickTimer sleeper;
    int ticks = 0;
    QObject::connect(&sleeper, &TickTimer::Timer, [&] { ++ticks; });
    sleeper.SetEnabled(true);
    sleeper.SleepFor(60'000);
    TickTimer::TickAllForTest();
    EXPECT_EQ(ticks, 1);
}

// A countdown's ticks fall every 500 ms from its own start; a clock alarm's on the system clock's whole
// and half seconds. Both share the wake-ups and keep their phase after a sleep.
TEST(TickTimer, EachTimerKeepsThePhaseOfItsKind) {
    TickTimer countdown, clock;
    countdown.SetPhase(TickTimer::Phase::OwnStart);
    std::vector<qint64> countdownDue, clockOffGrid;
    int clockTicks = 0;
    const qint64 started = TickTimer::MonotonicMs();
    countdown.SetEnabled(true);
    clock.SetEnabled(true);
    EXPECT_EQ(countdown.DueAt(), started + TickTimer::kIntervalMs);
    const auto offGrid = [&clock] {
        const qint64 wall = QDateTime::currentMSecsSinceEpoch() + (clock.DueAt() - TickTimer::MonotonicMs());
        const qint64 off = ((wall % TickTimer::kIntervalMs) + TickTimer::kIntervalMs) % TickTimer::kIntervalMs;
        return std::min(off, TickTimer::kIntervalMs - off);
    };
    clockOffGrid.push_back(offGrid());
    QObject::connect(&countdown, &TickTimer::Timer, [&] {
        countdownDue.push_back(countdown.DueAt());
        if (countdownDue.size() == 2)
            countdown.SleepFor(1'200);
    });
    QObject::connect(&clock, &TickTimer::Timer, [&] {
        ++clockTicks;
        clockOffGrid.push_back(offGrid());
    });
    ASSERT_TRUE(RunUntil([&] { return countdownDue.size() == 4; }));
    for (size_t i = 0; i < countdownDue.size(); ++i)
        EXPECT_EQ((countdownDue[i] - started) % TickTimer::kIntervalMs, 0) << "tick " << i;
    EXPECT_GE(countdownDue[2] - countdownDue[1], 1'000) << "the sleep was cut short";
    EXPECT_GE(clockTicks, 3);
    for (const qint64 off : clockOffGrid)
        EXPECT_LE(off, 2) << "a clock tick off the system clock's half seconds";
}

// Only the timers that are due are touched: a thousand sleepers leave a wake-up alone.
TEST(TickTimer, AWakeUpTicksOnlyTheDueTimers) {
    std::vector<std::unique_ptr<TickTimer>> sleepers;
    int sleeperTicks = 0;
    for (int i = 0; i < 1'000; ++i) {
        sleepers.push_back(std::make_unique<TickTimer>());
        QObject::connect(sleepers.back().get(), &TickTimer::Timer, [&] { ++sleeperTicks; });
        sleepers.back()->SetEnabled(true);
        sleepers.back()->SleepFor(60'000);
    }
    TickTimer awake;
    int awakeTicks = 0;
    QObject::connect(&awake, &TickTimer::Timer, [&] { ++awakeTicks; });
    awake.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return awakeTicks == 3; }));
    EXPECT_EQ(sleeperTicks, 0);
}

// The ticks of one wake-up happen at one instant: a slow tick before it (a hundred alarms building
// their windows) does not push back the sleep a later tick asks for.
TEST(TickTimer, SleepsAskedInOneWakeUpCountFromItsInstant) {
    TickTimer first, slow, later;
    QObject::connect(&first, &TickTimer::Timer, [&] { first.SleepFor(1'000); });
    QObject::connect(&slow, &TickTimer::Timer, [] {
        QElapsedTimer working;
        working.start();
        while (working.elapsed() < 600) {
        }
    });
    QObject::connect(&later, &TickTimer::Timer, [&] { later.SleepFor(1'000); });
    first.SetEnabled(true);
    slow.SetEnabled(true);
    later.SetEnabled(true);
    TickTimer::TickAllForTest();
    EXPECT_EQ(later.DueAt(), first.DueAt());
}
