// The trigger and ringing engine of the notification window, driven by the settable clock.
#include "platform/Clock.h"
#include "support/WindowsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace {

const SoundSource kLevel5{QStringLiteral("ALARM_SOUND_LEVEL5"), nullptr};

QDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

class NotifierTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        CreateWindows();
        SoundChannel::Instance().TakeRecordedForTest();
    }

    // A notifier as Execute makes it, armed, with the clock at now.
    std::unique_ptr<TForm3> Armed(AlarmKind kind, TDateTime alarmTime, const QDateTime& now, int ringSeconds = 0,
                                  const SoundSource& sound = {}) {
        SetClock(now);
        auto notifier = std::make_unique<TForm3>();
        if (kind == akTimer) {
            notifier->SetupTimerAlarm(0, true, QStringLiteral("パスタ"), sound, ringSeconds, alarmTime);
            Form2->StringGrid1->SetCells(1, 1, notifier->FTimerText);
            notifier->SetTimerStart(Now());
        } else {
            notifier->SetupAlarm(0, kind, QStringLiteral("起床"), sound, ringSeconds, true, alarmTime);
        }
        notifier->Arm();
        return notifier;
    }

    // One shared wake-up, after the clock moved on by this much.
    static void Tick(qint64 afterMs = 500) {
        Clock::AdvanceForTest(afterMs);
        TickTimer::TickAllForTest();
    }

    // The sound requests of the alarms, without the silent notifier's replays.
    static std::vector<SoundRequest> AlarmSounds() {
        std::vector<SoundRequest> requests;
        for (const SoundRequest& request : SoundChannel::Instance().TakeRecordedForTest())
            if (request.Request != SoundRequest::PlayNoStop)
                requests.push_back(request);
        return requests;
    }
};

TDateTime TimeOfDay(int h, int mi) {
    return EncodeTime(h, mi, 0, 0);
}

} // namespace

// An alarm that will ring has the sound driver started ahead of it (no output yet), so that its first
// ring only opens the output; a silent one, one that does not ring that day and one still far away do
// not.
TEST_F(NotifierTest, AnAlarmAboutToRingHasTheSoundDriverStartedAhead) {
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        QDateTime Now;
        int RingSeconds;
        SoundSource Sound;
        bool Prepares;
    } cases[] = {
        {"daily, 20 s ahead", akDaily, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 40), 15, kLevel5, true},
        {"silent", akDaily, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 40), 0, kLevel5, false},
        {"without a sound", akDaily, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 40), 15, {}, false},
        {"weekdays, on a Saturday", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 19, 7, 29, 40), 15, kLevel5, false},
        {"an hour ahead", akOnce, TimeOfDay(8, 30), At(2026, 12, 16, 7, 29, 40), 15, kLevel5, false},
        {"a timer of 20 s", akTimer, EncodeTime(0, 0, 20, 0), At(2026, 12, 16, 7, 29, 40), 15, kLevel5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto notifier = Armed(c.Kind, c.Alarm, c.Now, c.RingSeconds, c.Sound);
        Tick();
        const std::vector<SoundRequest> requests = AlarmSounds();
        const bool prepared = std::any_of(requests.begin(), requests.end(), [](const SoundRequest& request) {
            return request.Request == SoundRequest::Prepare;
        });
        EXPECT_EQ(prepared, c.Prepares);
    }
}

TEST_F(NotifierTest, EachKindPopsUpExactlyInsideItsTriggerWindow) {
    const TDateTime onDate = EncodeDate(2026, 12, 16) + TimeOfDay(10, 20);
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        QDateTime Now;
        bool PopsUp;
    } cases[] = {
        {"once, 500 ms early", akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 500), true},
        {"once, 501 ms early", akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 499), false},
        {"once, end of the minute", akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 30, 59, 999), true},
        {"once, a minute late", akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 31), false},
        {"daily, yesterday's date part", akDaily, -1 - 0.3125, At(2026, 12, 16, 7, 30, 10), true},
        {"daily at 00:00, 500 ms before midnight", akDaily, 0, At(2026, 12, 15, 23, 59, 59, 500), true},
        {"daily at 23:59, after midnight", akDaily, TimeOfDay(23, 59), At(2026, 12, 17, 0, 0), false},
        {"weekdays, Friday", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 18, 7, 30, 10), true},
        {"weekdays, Saturday", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 19, 7, 30, 10), false},
        {"weekdays, Sunday", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 20, 7, 30, 10), false},
        {"weekdays, Monday", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 21, 7, 30, 10), true},
        {"weekdays at 00:00, Friday night is Saturday's", akWeekdays, 0, At(2026, 12, 18, 23, 59, 59, 600), false},
        {"weekdays at 00:00, Sunday night is Monday's", akWeekdays, 0, At(2026, 12, 20, 23, 59, 59, 600), true},
        {"on date, 500 ms early", akOnDate, onDate, At(2026, 12, 16, 10, 19, 59, 500), true},
        {"on date, a minute late", akOnDate, onDate, At(2026, 12, 16, 10, 21), false},
        {"on date, the day after", akOnDate, onDate, At(2026, 12, 17, 10, 20, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto notifier = Armed(c.Kind, c.Alarm, c.Now);
        TickTimer::TickAllForTest();
        EXPECT_EQ(notifier->isVisible(), c.PopsUp);
        EXPECT_EQ(notifier->Life().Waiting(), !c.PopsUp);
        EXPECT_EQ(notifier->Life().TickCount(), c.PopsUp ? 1 : 0);
    }
}

TEST_F(NotifierTest, RingsOnceASecondForItsRingingTimeThenEnds) {
    const struct {
        int RingSeconds;
        SoundSource Sound;
        int Plays;
        const char* LabelWhileRinging;
        const char* LabelAtEnd;
    } cases[] = {
        {0, kLevel5, 0, "※ アラームなし", "※ アラームなし"},
        {-5, kLevel5, 0, "※ アラームなし", "※ アラームなし"},
        {1, kLevel5, 1, "アラームが鳴動中です。", "アラームが終了しました。"},
        {15, kLevel5, 15, "アラームが鳴動中です。", "アラームが終了しました。"},
        {15, SoundSource(), 0, "無音アラームが動作中です。", "アラームが終了しました。"},
        {60, kLevel5, 60, "アラームが鳴動中です。", "アラームが終了しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RingSeconds);
        const auto notifier =
            Armed(akOnce, TimeOfDay(10, 21), At(2026, 12, 16, 10, 20, 59, 600), c.RingSeconds, c.Sound);
        TickTimer::TickAllForTest(); // pop-up
        ASSERT_TRUE(notifier->isVisible());
        EXPECT_EQ(notifier->Label1->text(), QString::fromUtf8(c.LabelWhileRinging));
        EXPECT_EQ(notifier->Button1->isEnabled(), c.RingSeconds > 0);
        EXPECT_FALSE(notifier->Button2->isEnabled());
        const int ringTicks = std::max(c.RingSeconds, 0) * 2;
        QString blinks;
        for (int tick = 1; tick <= ringTicks; ++tick) {
            Tick();
            blinks += notifier->Image1->isHidden() ? u'_' : u'R';
        }
        EXPECT_EQ(blinks, QStringLiteral("R_").repeated(ringTicks / 2));
        EXPECT_FALSE(notifier->Button2->isEnabled());
        Tick(); // the end of ringing
        EXPECT_FALSE(notifier->Timer1->Enabled());
        EXPECT_TRUE(notifier->Button2->isEnabled());
        EXPECT_FALSE(notifier->Button1->isEnabled());
        EXPECT_EQ(notifier->Label1->text(), QString::fromUtf8(c.LabelAtEnd));
        EXPECT_EQ(notifier->Image2->isHidden(), ringTicks > 0); // the blue bell after ringing
        std::vector<SoundRequest> expected(size_t(c.Plays), {SoundRequest::Play, kLevel5});
        if (c.Plays > 0)
            expected.push_back({SoundRequest::Stop, {}});
        EXPECT_EQ(AlarmSounds(), expected);
    }
}

TEST_F(NotifierTest, StopEndsTheSoundAtOnceAndLeavesTheBlueBell) {
    const auto notifier = Armed(akOnce, TimeOfDay(10, 21), At(2026, 12, 16, 10, 20, 59, 600), 15, kLevel5);
    TickTimer::TickAllForTest();
    Tick();
    Tick();
    Tick();
    AlarmSounds();
    QTest::mouseClick(notifier->Button1, Qt::LeftButton);
    EXPECT_EQ(AlarmSounds(), std::vector<SoundRequest>({{SoundRequest::Stop, {}}}));
    EXPECT_FALSE(notifier->Timer1->Enabled());
    EXPECT_TRUE(notifier->Image1->isHidden());
    EXPECT_TRUE(notifier->Image2->isHidden());
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームを停止しました。"));
    EXPECT_FALSE(notifier->Button1->isEnabled());
    EXPECT_TRUE(notifier->Button2->isEnabled());
    // A screen reader hears the new status with 閉じる, which takes the focus.
    EXPECT_EQ(notifier->Button2->accessibleDescription(), QStringLiteral("アラームを停止しました。"));
    Tick();
    EXPECT_TRUE(AlarmSounds().empty());
}

TEST_F(NotifierTest, EscAMinimiseOrACloseOfTheProgramsOwnLeaveAPoppedUpAlarmUp) {
    const auto notifier = Armed(akOnce, TimeOfDay(10, 21), At(2026, 12, 16, 10, 20, 59, 600));
    TickTimer::TickAllForTest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notifier.get()));
    EXPECT_TRUE(notifier->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(notifier->close());
    QTest::keyClick(notifier.get(), Qt::Key_Escape);
    EXPECT_TRUE(notifier->isVisible());
    notifier->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notifier->isMinimized(); }, 5000));
    EXPECT_EQ(notifier->Memo1->toPlainText(), QStringLiteral("起床"));
}

TEST_F(NotifierTest, ATimerCountsDownByTheWallClockAndFiresOnTimeAfterASuspend) {
    for (const bool suspend : {false, true}) {
        SCOPED_TRACE(suspend ? "suspended for 30 s" : "undisturbed");
        const QDateTime start = At(2026, 12, 16, 10, 20, 0);
        const auto notifier = Armed(akTimer, EncodeTime(0, 1, 0, 0), start, 1, kLevel5);
        QStringList shown;
        qint64 elapsed = 0;
        while (!notifier->isVisible() && elapsed < 120'000) {
            const qint64 step = suspend && elapsed == 10'000 ? 30'000 : 500;
            Tick(step);
            elapsed += step;
            if (!notifier->isVisible())
                shown << Form2->StringGrid1->Cells(1, 1).mid(6);
        }
        // The alarm fires when 59.5 s have passed by the clock, however the ticks came.
        EXPECT_EQ(elapsed, 59'500);
        if (!suspend) {
            QStringList expected;
            for (int second = 60; second >= 2; --second) {
                const QString text = QStringLiteral("（残り%1分%2秒）")
                                         .arg(second / 60, 2, 10, QLatin1Char('0'))
                                         .arg(second % 60, 2, 10, QLatin1Char('0'));
                expected << text << text;
            }
            EXPECT_EQ(shown, expected);
        } else {
            EXPECT_EQ(shown.mid(19, 2), QStringList({"（残り00分51秒）", "（残り00分21秒）"}));
        }
        Tick();
        EXPECT_EQ(Form2->StringGrid1->Cells(1, 1), QStringLiteral("01分00秒（残り00分00秒）"));
        notifier->hide();
    }
}

TEST_F(NotifierTest, TheSilentNotifierReplaysSilenceOnceASecondWithoutStoppingAnything) {
    SoundChannel::Instance().TakeRecordedForTest();
    const std::vector<SoundRequest> replay(1, {SoundRequest::PlayNoStop, Form1->FSounds.Sources[0]});
    for (int tick = 0; tick < 3; ++tick) {
        TickTimer::TickAllForTest();
        EXPECT_EQ(SoundChannel::Instance().TakeRecordedForTest(), replay);
        // It sleeps through the next half-second tick: a second between replays.
        EXPECT_NEAR(double(Form1->FSilentNotifier->Timer1->RemainingSleepMs()), 900, 50);
    }
    EXPECT_FALSE(Form1->FSilentNotifier->isVisible());
}

TEST_F(NotifierTest, AWaitingAlarmSleepsUntilItBuildsItsWindowAndThenUntilItOpens) {
    const auto notifier = Armed(akOnce, TimeOfDay(10, 21), At(2026, 12, 16, 10, 0, 0));
    TickTimer::TickAllForTest();
    EXPECT_NEAR(double(notifier->Timer1->RemainingSleepMs()), 20 * 60'000 + 29'500, 50);
    SetClock(At(2026, 12, 16, 10, 20, 30));
    TickTimer::TickAllForTest();
    EXPECT_TRUE(notifier->HasControls());
    EXPECT_NEAR(double(notifier->Timer1->RemainingSleepMs()), 29'500, 50);
    SetClock(At(2026, 12, 16, 10, 20, 59, 500));
    TickTimer::TickAllForTest();
    EXPECT_TRUE(notifier->isVisible());
    EXPECT_EQ(notifier->Timer1->RemainingSleepMs(), 0); // ringing ticks every half second
    // A timer counts down on every tick.
    const auto timer = Armed(akTimer, EncodeTime(0, 5, 0, 0), At(2026, 12, 16, 10, 20, 0));
    TickTimer::TickAllForTest();
    EXPECT_EQ(timer->Timer1->RemainingSleepMs(), 0);
}

// The real wake-ups, not a test's: a sleeping alarm sees a clock set forward at the next one.
TEST_F(NotifierTest, ASleepingAlarmWakesWhenTheClockIsSet) {
    const auto notifier = Armed(akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 8, 0, 0), 15);
    TickTimer::TickAllForTest();
    ASSERT_GT(notifier->Timer1->RemainingSleepMs(), 3 * 3'600'000);
    SetClock(At(2026, 12, 16, 11, 20, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifier->isVisible(); }, 5'000));
    // And one set back goes to sleep again until its next day.
    SetClock(At(2026, 12, 16, 9, 0, 0));
    const auto later = Armed(akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 11, 0, 0));
    TickTimer::TickAllForTest();
    SetClock(At(2026, 12, 16, 9, 0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->Timer1->RemainingSleepMs() > 3'600'000; }, 5'000));
}

TEST_F(NotifierTest, AnAlarmAboutToRingGetsReadyAheadAndOneThatWillNotRingDoesNot) {
    // 2026-12-19 is a Saturday.
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        QDateTime Now;
        SoundSource Sound;
        bool Ready; // its window built
    } cases[] = {
        {"an hour to go", akDaily, TimeOfDay(11, 20), At(2026, 12, 15, 10, 20, 0), kLevel5, false},
        {"20 s to go, silent", akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 11, 19, 40), {}, true},
        {"25 s to go", akOnce, TimeOfDay(11, 20), At(2026, 12, 17, 11, 19, 35), kLevel5, true},
        {"Friday", akWeekdays, TimeOfDay(11, 20), At(2026, 12, 18, 11, 19, 40), kLevel5, true},
        {"Saturday: it will not ring", akWeekdays, TimeOfDay(11, 20), At(2026, 12, 19, 11, 19, 40), kLevel5, false},
        {"a timer of 20 s", akTimer, EncodeTime(0, 0, 20, 0), At(2026, 12, 20, 8, 0), kLevel5, true},
        {"a timer of 40 s", akTimer, EncodeTime(0, 0, 40, 0), At(2026, 12, 21, 8, 0), kLevel5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto notifier = Armed(c.Kind, c.Alarm, c.Now, 15, c.Sound);
        TickTimer::TickAllForTest();
        EXPECT_FALSE(notifier->isVisible());
        EXPECT_EQ(notifier->HasControls(), c.Ready);
        EXPECT_EQ(notifier->testAttribute(Qt::WA_WState_Created), c.Ready);
    }
    // A built window pops up as it would have otherwise.
    const auto notifier = Armed(akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 11, 19, 40), 15);
    TickTimer::TickAllForTest();
    SetClock(At(2026, 12, 16, 11, 19, 59, 500));
    TickTimer::TickAllForTest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notifier.get()));
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("無音アラームが動作中です。"));
    EXPECT_EQ(notifier->Memo1->toPlainText(), QStringLiteral("起床"));
}

TEST_F(NotifierTest, AnAlarmWhoseWholeWindowPassedBetweenTwoTicksShowsOnceSilently) {
    enum Outcome { Waits, Rings, ShowsPassed };
    const TDateTime onDate = EncodeDate(2026, 12, 16) + TimeOfDay(10, 30);
    const struct {
        const char* What;
        AlarmKind Kind;
        TDateTime Alarm;
        QDateTime Armed;
        qint64 JumpMs; // the clock at the next tick, as after a suspend or a stopped program
        Outcome Expected;
    } cases[] = {
        {"once, slept over its minute", akOnce, TimeOfDay(10, 30), At(2026, 12, 16, 10, 25), 6 * 60'000, ShowsPassed},
        {"once, woke up inside its minute", akOnce, TimeOfDay(10, 30), At(2026, 12, 16, 10, 25), 5 * 60'000 + 30'000,
         Rings},
        {"once, woke up as the minute ends", akOnce, TimeOfDay(10, 30), At(2026, 12, 16, 10, 25), 6 * 60'000 - 1,
         Rings},
        {"daily, across midnight", akDaily, TimeOfDay(0, 0), At(2026, 12, 16, 23, 50), 20 * 60'000, ShowsPassed},
        {"daily, a whole day", akDaily, TimeOfDay(7, 30), At(2026, 12, 16, 10, 25), 24 * 3'600'000, ShowsPassed},
        {"weekdays, slept over Friday's", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 18, 7, 0), 3'600'000, ShowsPassed},
        {"weekdays, slept over Saturday's", akWeekdays, TimeOfDay(7, 30), At(2026, 12, 19, 7, 0), 3'600'000, Waits},
        {"on date, slept over it", akOnDate, onDate, At(2026, 12, 16, 10, 25), 3'600'000, ShowsPassed},
        {"on date, woke up before it", akOnDate, onDate, At(2026, 12, 16, 10, 25), 4 * 60'000, Waits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto notifier = Armed(c.Kind, c.Alarm, c.Armed, 15, kLevel5);
        TickTimer::TickAllForTest();
        ASSERT_FALSE(notifier->isVisible());
        Tick(c.JumpMs);
        if (c.Expected == Waits) {
            EXPECT_FALSE(notifier->isVisible());
            EXPECT_TRUE(notifier->Life().Waiting());
            continue;
        }
        ASSERT_TRUE(notifier->isVisible());
        if (c.Expected == Rings) {
            EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
            continue;
        }
        EXPECT_EQ(notifier->Label1->text(), QStringLiteral("通知時刻を過ぎていました。"));
        EXPECT_FALSE(notifier->Button1->isEnabled());
        EXPECT_TRUE(notifier->Button2->isEnabled());
        EXPECT_FALSE(notifier->Life().Waiting());
        AlarmSounds();
        for (int i = 0; i < 10; ++i)
            Tick();
        EXPECT_TRUE(AlarmSounds().empty()) << "a late alarm rang";
        EXPECT_TRUE(notifier->Image1->isHidden());
    }
}

// The program was stopped (SIGSTOP, a stalled machine) between an alarm's pop-up and its rings: when it
// runs again minutes past the alarm's minute, the alarm shows as passed and rings no more, as one found
// passed at its time would; one that goes on within its minute and ringing time rings on.
TEST_F(NotifierTest, AnAlarmStoppedPastItsMinuteShowsAsPassedInsteadOfRinging) {
    for (const qint64 stoppedMs : {3 * 60'000LL, 20'000LL}) {
        SCOPED_TRACE(stoppedMs);
        const auto notifier = Armed(akDaily, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 500), 15, kLevel5);
        TickTimer::TickAllForTest();
        ASSERT_TRUE(notifier->isVisible());
        Tick();
        AlarmSounds();
        Tick(stoppedMs);
        if (stoppedMs < 60'000) {
            EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
            continue;
        }
        EXPECT_EQ(notifier->Label1->text(), QStringLiteral("通知時刻を過ぎていました。"));
        EXPECT_FALSE(notifier->Button1->isEnabled());
        EXPECT_TRUE(notifier->Button2->isEnabled());
        EXPECT_TRUE(notifier->Image1->isHidden());
        for (int i = 0; i < 10; ++i)
            Tick();
        for (const SoundRequest& request : AlarmSounds())
            EXPECT_NE(request.Request, SoundRequest::Play) << "a ring minutes late";
    }
}

TEST_F(NotifierTest, AlarmsDueTogetherOpenAsACascadeWithinTheScreen) {
    std::vector<std::unique_ptr<TForm3>> alarms;
    for (int i = 0; i < 30; ++i)
        alarms.push_back(Armed(akOnce, TimeOfDay(10, 21), At(2026, 12, 16, 10, 20, 59, 600)));
    TickTimer::TickAllForTest();
    QCoreApplication::processEvents();
    const QRect area = alarms[0]->screen()->availableGeometry();
    QSet<QPoint> places;
    for (const auto& alarm : alarms) {
        ASSERT_TRUE(alarm->isVisible());
        EXPECT_TRUE(area.contains(alarm->geometry())) << alarm->x() << "," << alarm->y();
        places.insert(alarm->pos());
    }
    EXPECT_EQ(places.size(), 30) << "windows opened exactly on top of one another";

    // A window that pops up later takes a place that no window on screen has.
    alarms[1]->hide();
    places.remove(alarms[1]->pos());
    const auto late = Armed(akOnce, TimeOfDay(10, 22), At(2026, 12, 16, 10, 21, 59, 600));
    TickTimer::TickAllForTest();
    QCoreApplication::processEvents();
    ASSERT_TRUE(late->isVisible());
    EXPECT_FALSE(places.contains(late->pos()));
}

// A closed repeating alarm keeps no window while it waits for its next day, and pops up then as new.
TEST_F(NotifierTest, AClosedDailyAlarmKeepsNoWindowAndComesBackWhole) {
    const auto notifier = Armed(akDaily, TimeOfDay(10, 21), At(2026, 12, 16, 10, 20, 59, 600), 1, kLevel5);
    notifier->SetIndex(-2); // alone, outside the main window's alarms: its close only waits
    TickTimer::TickAllForTest();
    ASSERT_TRUE(notifier->isVisible());
    QTest::mouseClick(notifier->Button1, Qt::LeftButton);
    QTest::mouseClick(notifier->Button2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(notifier->isVisible());
    EXPECT_FALSE(notifier->HasControls());
    EXPECT_FALSE(notifier->testAttribute(Qt::WA_WState_Created));

    Clock::SetForTest(At(2026, 12, 17, 10, 20));
    TickTimer::TickAllForTest(); // the minute is over: watching again
    Clock::SetForTest(At(2026, 12, 17, 10, 20, 59, 600));
    TickTimer::TickAllForTest(); // the next day's window
    ASSERT_TRUE(notifier->isVisible());
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
    EXPECT_TRUE(notifier->Button1->isEnabled());
    EXPECT_FALSE(notifier->Button2->isEnabled());
    EXPECT_EQ(notifier->Memo1->toPlainText(), QStringLiteral("起床"));
}

// A screen reader is told an alarm as an alert: its status as a label (a reader reads an alert's
// labels), each status as it comes, and its text, which is in a text box, as its description, so that
// nothing is heard twice; a window the logon resume shows again says that it is restored, as a
// notification.
TEST_F(NotifierTest, AScreenReaderIsToldTheAlarmsStatusAndText) {
    const auto notifier = Armed(akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 11, 19, 59, 500), 15, kLevel5);
    TickTimer::TickAllForTest();
    ASSERT_TRUE(notifier->isVisible());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(notifier.get());
    ASSERT_NE(spoken, nullptr);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(notifier->Label1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::AlertMessage);
    EXPECT_EQ(status->role(), QAccessible::StaticText);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("アラームが鳴動中です。"));
    EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("起床"));
    QTest::mouseClick(notifier->Button1, Qt::LeftButton);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("アラームを停止しました。"));

    const auto restored = Armed(akDaily, TimeOfDay(11, 20), At(2026, 12, 16, 8, 0), 15, kLevel5);
    bool drawn = false;
    restored->ShowRestored(restored.get(), [&] { drawn = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn; }, 6000));
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(restored.get());
    EXPECT_EQ(shown->text(QAccessible::Description), QStringLiteral("復元された通知\n起床"));
    // It has no focus, so a reader is told it as a notification; due, it is an alert again.
    EXPECT_EQ(shown->role(), QAccessible::Notification);
    restored->hide();
    EXPECT_EQ(shown->role(), QAccessible::AlertMessage);
}

// An alarm pops up while the user types or clicks elsewhere: for a moment after it appears, and after
// it gets the focus back, its buttons take no key and no click and look disabled; a held key's repeats
// never press anything; then Return stops the ringing and closes the window as usual.
TEST_F(NotifierTest, AKeyOrAClickBeforeTheUserCanHaveSeenTheAlarmDoesNothing) {
    UnseenWindowGuard::SetGraceMsForTest(60'000);
    const auto notifier = Armed(akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 500), 15, kLevel5);
    TickTimer::TickAllForTest();
    ASSERT_TRUE(notifier->isVisible());
    QApplication::setActiveWindow(notifier.get());
    auto* guard = notifier->ButtonArea->findChild<UnseenWindowGuard*>();
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->Holding());
    EXPECT_FALSE(notifier->Button1->isEnabled()) << "the buttons must look unavailable";

    QTest::mouseClick(notifier->Button1, Qt::LeftButton);
    QTest::keyClick(notifier.get(), Qt::Key_Return);
    QTest::keyClick(notifier.get(), Qt::Key_Space);
    QTest::keyClick(notifier.get(), Qt::Key_Escape);
    Tick();
    Tick();
    EXPECT_TRUE(notifier->isVisible());
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));

    guard->EndGrace();
    EXPECT_TRUE(notifier->Button1->isEnabled());
    EXPECT_FALSE(notifier->Button2->isEnabled());
    EXPECT_EQ(notifier->focusWidget(), notifier->Button1);
    // The repeats of a Return held down since before the window came press nothing.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(notifier->Button1, &repeated);
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));

    QTest::keyClick(notifier->Button1, Qt::Key_Return);
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームを停止しました。"));
    EXPECT_EQ(notifier->focusWidget(), notifier->Button2);

    // The focus comes back to the window (the user had clicked elsewhere): another moment of nothing,
    // after which the focus is where it was.
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(notifier.get(), &activated);
    EXPECT_TRUE(guard->Holding());
    QTest::keyClick(notifier.get(), Qt::Key_Return);
    EXPECT_TRUE(notifier->isVisible());
    guard->EndGrace();
    EXPECT_EQ(notifier->focusWidget(), notifier->Button2);
}

// A silent alarm offers its close button half a second after it pops up, inside the moment: the
// focus it asks for then goes to the close button when the moment is over.
TEST_F(NotifierTest, TheFocusAskedForDuringTheMomentIsGivenAfterIt) {
    UnseenWindowGuard::SetGraceMsForTest(60'000);
    const auto notifier = Armed(akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 500));
    TickTimer::TickAllForTest();
    Tick();
    ASSERT_TRUE(notifier->Button2->isEnabledTo(notifier->ButtonArea));
    auto* guard = notifier->ButtonArea->findChild<UnseenWindowGuard*>();
    ASSERT_TRUE(guard && guard->Holding());
    EXPECT_FALSE(notifier->Button2->isEnabled());
    guard->EndGrace();
    EXPECT_EQ(notifier->focusWidget(), notifier->Button2);
}

// A daily or weekday alarm rings once a local day, whatever the clock does: set back an hour after
// it rang (a correction, or the repeated hour of the autumn night), its time comes round again the
// same day and it stays quiet; the next day it rings as usual.
TEST_F(NotifierTest, ARepeatingAlarmRingsOnceADayWhenTheClockGoesBack) {
    for (const AlarmKind kind : {akDaily, akWeekdays}) {
        SCOPED_TRACE(int(kind));
        const auto notifier = Armed(kind, TimeOfDay(9, 0), At(2026, 12, 16, 8, 59, 59, 500));
        TickTimer::TickAllForTest();
        ASSERT_TRUE(notifier->isVisible());
        Tick();
        QTest::mouseClick(notifier->Button2, Qt::LeftButton);
        ASSERT_FALSE(notifier->isVisible());
        SetClock(At(2026, 12, 16, 9, 5));
        TickTimer::TickAllForTest();
        ASSERT_TRUE(notifier->Life().Waiting());

        SetClock(At(2026, 12, 16, 8, 5)); // set back an hour
        TickTimer::TickAllForTest();
        SetClock(At(2026, 12, 16, 9, 0, 10));
        TickTimer::TickAllForTest();
        EXPECT_FALSE(notifier->isVisible()) << "rang twice on one day";

        SetClock(At(2026, 12, 17, 9, 0, 10));
        TickTimer::TickAllForTest();
        EXPECT_TRUE(notifier->isVisible()) << "did not ring the next day";
    }
}

// A ring that cannot be heard shows so in its window and to a screen reader, beside the status the
// window gives; a later ring that is heard takes the word back.
TEST_F(NotifierTest, ARingThatCannotBeHeardSaysSo) {
    const auto notifier = Armed(akOnce, TimeOfDay(7, 30), At(2026, 12, 16, 7, 29, 59, 500), 15, kLevel5);
    SoundChannel::Instance().SetRecordedPlayResultForTest(false);
    TickTimer::TickAllForTest();
    Tick();
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
    // A label of the alert, which a screen reader reads with the others when it opens.
    EXPECT_TRUE(notifier->SoundFailureLabel->isVisible());
    EXPECT_TRUE(notifier->SoundFailureLabel->text().contains(QStringLiteral("音を出せません")));
    // Whole, in the window's font and in fonts a third and two thirds larger (larger dpi, a user's
    // larger font; at a scale of 2 Qt scales the window and its font alike), clear of the buttons.
    for (const double larger : {1.0, 4.0 / 3, 5.0 / 3}) {
        QFont font = notifier->SoundFailureLabel->font();
        font.setPointSizeF(font.pointSizeF() * larger);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(notifier->SoundFailureLabel->text()),
                  notifier->SoundFailureLabel->width())
            << larger;
    }
    EXPECT_FALSE(notifier->SoundFailureLabel->geometry().intersects(notifier->ButtonArea->geometry()));
    // It came after the window was read: the buttons a reader is on, or comes to, tell it.
    EXPECT_EQ(notifier->Button1->accessibleDescription(), QStringLiteral("※ 音を出せません"));
    SoundChannel::Instance().SetRecordedPlayResultForTest(true);
    Tick();
    Tick();
    EXPECT_FALSE(notifier->SoundFailureLabel->isVisible());
    EXPECT_EQ(notifier->Button1->accessibleDescription(), QString());
}
