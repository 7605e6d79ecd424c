// The life of one alarm without its window: what each tick and each press changes, on a wall clock the
// test moves by hand.
#include "forms/NotifierLife.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Stage = NotifierLife::Stage;
using What = NotifierLife::Change::What;

TDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

TDateTime Later(TDateTime time, qint64 ms) {
    return FromMs(DateTimeMs(time) + ms);
}

// One letter per change, so that a whole life reads as a line: '.' nothing, 'c' a count-down, 'P' the
// pop-up, 'M' the pop-up as passed, 'L' and 'u' a ringing tick lit and unlit, 'E' the end of the
// ringing, 'S' shown as passed, 'W' watching again, 'F' finished.
char Letter(const NotifierLife::Change& change) {
    switch (change.what) {
    case What::Nothing:
        return '.';
    case What::CountDown:
        return 'c';
    case What::PopUp:
        return 'P';
    case What::PopUpPassed:
        return 'M';
    case What::Ring:
        return change.lit ? 'L' : 'u';
    case What::EndRinging:
        return 'E';
    case What::ShowPassed:
        return 'S';
    case What::WatchAgain:
        return 'W';
    case What::Finish:
        return 'F';
    }
    return '?';
}

// An alarm on a clock that runs at the real rate, as the window's timer drives it.
struct Walker {
    TDateTime Now;
    NotifierLife Life{[this] { return Later(Now, 500); }};

    // Ticks every 500 ms (as long as the alarm ticks) and tells what each tick changed.
    std::string Ticks(int count) {
        std::string changes;
        for (int i = 0; i < count && Life.Ticks(); ++i, Now = Later(Now, 500))
            changes += Letter(Life.Tick(Now));
        return changes;
    }
    char TickAt(TDateTime now) {
        Now = now;
        return Letter(Life.Tick(Now));
    }
};

struct LifeCase {
    const char* Name;
    AlarmKind Kind;
    TDateTime AlarmTime;
    int RingSeconds;
    bool Watches; // false: the preview
    TDateTime ArmedAt;
    int Ticks;
    std::string Changes;
    Stage Then;
};

// From arming to the end of the ringing, in 500 ms ticks.
TEST(NotifierLifeTest, AnAlarmWaitsPopsUpRingsOnceASecondAndEnds) {
    const TDateTime ten = EncodeTime(10, 0, 0, 0);
    // 2027-01-01 is a Friday.
    const std::vector<LifeCase> cases = {
        {"a clock alarm pops up 500 ms early and rings 2 s", akOnce, ten, 2, true, At(2027, 1, 1, 9, 59, 58), 10,
         "...PLuLuE", Stage::Ended},
        {"a ringing time of 0 ends at the tick after the pop-up", akDaily, ten, 0, true, At(2027, 1, 1, 9, 59, 59), 4,
         ".PE", Stage::Ended},
        {"a ringing time of 1 s rings once", akDaily, ten, 1, true, At(2027, 1, 1, 9, 59, 59, 500), 5, "PLuE",
         Stage::Ended},
        // Its alarm time means nothing: it rings whenever it is asked for.
        {"the preview comes due at once and rings", akOnce, 0, 2, false, At(2027, 1, 1, 14, 0), 9, "PLuLuE",
         Stage::Ended},
        {"a weekday alarm does not pop up on a Saturday", akWeekdays, ten, 1, true, At(2027, 1, 2, 9, 59, 58), 10,
         "..........", Stage::Watching},
        {"and does on a Monday", akWeekdays, ten, 1, true, At(2027, 1, 4, 9, 59, 59), 5, ".PLuE", Stage::Ended},
        {"an on-date alarm armed within its own minute pops up at once", akOnDate, At(2027, 1, 1, 10, 0), 1, true,
         At(2027, 1, 1, 10, 0, 30), 2, "PL", Stage::Ringing},
        {"an on-date alarm on another day waits", akOnDate, At(2027, 1, 2, 10, 0), 1, true, At(2027, 1, 1, 10, 0), 4,
         "....", Stage::Watching},
        {"a once alarm set just after its minute waits for tomorrow", akOnce, ten, 1, true, At(2027, 1, 1, 10, 1), 4,
         "....", Stage::Watching},
        {"a timer counts down and pops up 500 ms before its time", akTimer, EncodeTime(0, 0, 2, 0), 1, true,
         At(2027, 1, 1, 12, 0), 7, "cccPLuE", Stage::Ended},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Walker walker{c.ArmedAt};
        walker.Life.Setup(c.Kind, c.AlarmTime);
        walker.Life.SetRingSeconds(c.RingSeconds);
        walker.Life.SetTimerStart(c.ArmedAt);
        walker.Life.Arm(c.Watches, c.ArmedAt);
        EXPECT_EQ(walker.Ticks(c.Ticks), c.Changes);
        EXPECT_EQ(walker.Life.CurrentStage(), c.Then);
        EXPECT_EQ(walker.Life.Ticks(), c.Then == Stage::Watching || c.Then == Stage::Ringing);
    }
}

// A whole trigger window that went by unseen (a suspend, a stopped program, a clock that jumped) shows
// as passed, silently; a ring that comes later than the minute and the ringing time allow does too.
TEST(NotifierLifeTest, ATimeThatWentByUnseenAndARingTooLateShowAsPassed) {
    const TDateTime ten = EncodeTime(10, 0, 0, 0);
    Walker unseen{At(2027, 1, 1, 9, 59)};
    unseen.Life.Setup(akDaily, ten);
    unseen.Life.SetRingSeconds(5);
    unseen.Life.Arm(true, unseen.Now);
    EXPECT_EQ(unseen.TickAt(At(2027, 1, 1, 10, 2)), 'M');
    EXPECT_EQ(unseen.Life.CurrentStage(), Stage::Passed);
    EXPECT_FALSE(unseen.Life.Ticks());
    // It counts as that day's ring: closed and watching again, it waits for the next day.
    EXPECT_EQ(Letter(unseen.Life.CloseRepeating(unseen.Now)), 'W');
    EXPECT_EQ(unseen.TickAt(At(2027, 1, 1, 10, 2, 30)), '.');

    for (const int ringsBefore : {0, 3}) {
        SCOPED_TRACE(ringsBefore);
        Walker late{At(2027, 1, 1, 9, 59, 59, 500)};
        late.Life.Setup(akOnce, ten);
        late.Life.SetRingSeconds(5);
        late.Life.Arm(true, late.Now);
        EXPECT_EQ(late.Ticks(1 + ringsBefore), std::string("PLuL").substr(0, 1 + ringsBefore));
        const NotifierLife::Change change = late.Life.Tick(At(2027, 1, 1, 10, 5));
        EXPECT_EQ(Letter(change), 'S');
        // A ring of its own may still be playing once it has rung.
        EXPECT_EQ(change.cutShort, ringsBefore > 0);
        EXPECT_FALSE(late.Life.Ticks());
    }
}

// A repeating alarm closed within its own minute sleeps until the minute is over and watches again; it
// rings once a day, whatever the clock does; an abort ends the wait for good.
TEST(NotifierLifeTest, AClosedRepeatingAlarmWaitsOutItsMinuteThenWatchesForItsNextDay) {
    struct CloseCase {
        const char* Name;
        TDateTime AlarmTime;
        TDateTime ClosedAt;
        qint64 SleepMs; // 0: watching again at once
    };
    const std::vector<CloseCase> cases = {
        {"closed 10 s after its pop-up", EncodeTime(10, 0, 0, 0), At(2027, 1, 1, 10, 0, 10), 50'000},
        {"closed after its minute", EncodeTime(10, 0, 0, 0), At(2027, 1, 1, 10, 1, 0), 0},
        {"closed at 23:59:30, across midnight", EncodeTime(23, 59, 0, 0), At(2027, 1, 1, 23, 59, 30), 30'000},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Walker walker{Later(c.AlarmTime + EncodeDate(2027, 1, 1), -500)};
        walker.Life.Setup(akDaily, c.AlarmTime);
        walker.Life.SetRingSeconds(30);
        walker.Life.Arm(true, walker.Now);
        ASSERT_EQ(walker.Ticks(3), "PLu");
        walker.Life.Stop();
        EXPECT_FALSE(walker.Life.Ticks());

        walker.Now = c.ClosedAt;
        const NotifierLife::Change closed = walker.Life.CloseRepeating(walker.Now);
        EXPECT_TRUE(walker.Life.Ticks());
        if (c.SleepMs == 0) {
            EXPECT_EQ(Letter(closed), 'W');
        } else {
            EXPECT_EQ(Letter(closed), '.');
            EXPECT_EQ(closed.sleepMs, c.SleepMs);
            EXPECT_EQ(walker.Life.CurrentStage(), Stage::WaitingMinute);
            EXPECT_EQ(walker.TickAt(Later(c.ClosedAt, c.SleepMs - 500)), '.');
            EXPECT_EQ(walker.TickAt(Later(c.ClosedAt, c.SleepMs)), 'W');
        }
        EXPECT_TRUE(walker.Life.Waiting());
        EXPECT_EQ(walker.Life.TickCount(), 0);
        // A clock set back into the minute it rang in does not ring it twice that day.
        EXPECT_EQ(walker.TickAt(Later(c.AlarmTime + EncodeDate(2027, 1, 1), 5'000)), '.');
        // The next day it rings again.
        EXPECT_EQ(walker.TickAt(c.AlarmTime + EncodeDate(2027, 1, 2)), 'P');
    }

    Walker aborted{At(2027, 1, 1, 9, 59, 59, 500)};
    aborted.Life.Setup(akWeekdays, EncodeTime(10, 0, 0, 0));
    aborted.Life.SetRingSeconds(0);
    aborted.Life.Arm(true, aborted.Now);
    ASSERT_EQ(aborted.Ticks(2), "PE");
    EXPECT_EQ(Letter(aborted.Life.CloseRepeating(At(2027, 1, 1, 10, 0, 5))), '.');
    aborted.Life.RequestAbort();
    EXPECT_EQ(aborted.TickAt(At(2027, 1, 1, 10, 0, 30)), 'F');
    EXPECT_EQ(aborted.Life.CurrentStage(), Stage::Finished);
    EXPECT_FALSE(aborted.Life.Ticks());
}

// Between ticks that can change nothing the alarm sleeps; it wakes 30 s before its window opens to get
// ready to ring, unless that occurrence does not ring (a weekday alarm's Saturday).
TEST(NotifierLifeTest, AWaitingAlarmSleepsUntilItsWindowAndGetsReadyOnlyForARing) {
    struct SleepCase {
        const char* Name;
        AlarmKind Kind;
        TDateTime Now;
        qint64 SleepMs;
        bool Prepare;
    };
    const TDateTime midnight = EncodeTime(0, 0, 0, 0);
    const std::vector<SleepCase> cases = {
        {"an hour ahead", akDaily, At(2027, 1, 1, 23, 0), 3'600'000 - 500 - 30'000, false},
        {"in the last 30 s", akDaily, At(2027, 1, 1, 23, 59, 40), 19'500, true},
        {"a weekday alarm before a Saturday", akWeekdays, At(2027, 1, 1, 23, 59, 40), 19'500, false},
        {"a weekday alarm before a Monday", akWeekdays, At(2027, 1, 3, 23, 59, 40), 19'500, true},
    };
    for (const SleepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Walker walker{c.Now};
        walker.Life.Setup(c.Kind, midnight);
        walker.Life.Arm(true, c.Now);
        const NotifierLife::Change change = walker.Life.Tick(c.Now);
        EXPECT_EQ(Letter(change), '.');
        EXPECT_EQ(change.sleepMs, c.SleepMs);
        EXPECT_EQ(change.prepare, c.Prepare);
    }

    Walker timer{At(2027, 1, 1, 12, 0)};
    timer.Life.Setup(akTimer, EncodeTime(0, 1, 0, 0));
    timer.Life.SetTimerStart(timer.Now);
    timer.Life.Arm(true, timer.Now);
    // Its first tick comes 500 ms after it was armed.
    const NotifierLife::Change first = timer.Life.Tick(At(2027, 1, 1, 12, 0, 0, 500));
    EXPECT_EQ(first.remaining, QStringLiteral("（残り01分00秒）"));
    EXPECT_FALSE(first.prepare);
    EXPECT_TRUE(timer.Life.Tick(At(2027, 1, 1, 12, 0, 30)).prepare);
}

} // namespace
