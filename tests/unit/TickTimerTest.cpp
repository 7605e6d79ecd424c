#include "platform/TickTimer.h"

#include <QCoreApplication>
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

TEST(TickTimer, ATestWakeUpTicksEveryEnabledTimerAsleepOrNot) {
    TickTimer sleeper;
    int ticks = 0;
    QObject::connect(&sleeper, &TickTimer::Timer, [&] { ++ticks; });
    sleeper.SetEnabled(true);
    sleeper.SleepFor(60'000);
    TickTimer::TickAllForTest();
    EXPECT_EQ(ticks, 1);
}
