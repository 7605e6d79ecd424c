// The life of alarms in the running program: Execute and its Cancel, the close of a notifier,
// removal and delete-all, the list window's delete, and the resume after a logon start.
#include "forms/LogonResume.h"
#include "forms/Messages.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/desktop/TrayIcon.h"
#include "support/WindowsFixture.h"

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

const QByteArray kDaily = "1,1899/12/30 07:30:00.000,15,5,\"起床\"";
const QByteArray kWeekdays = "2,1899/12/30 08:45:00.000,60,10,\"会議\"";
const QByteArray kOnDate = "3,2027/01/05 14:00:00.000,0,0,\"歯医者\"";

class AlarmLifeTest : public WindowsFixture {
protected:
    void StartWith(const QList<QByteArray>& lines) {
        QByteArray file;
        for (const QByteArray& line : lines)
            file += line + "\r\n";
        WriteFile("work/alarm_notification_list.dat", file);
        CreateWindows();
    }

    // Sets the alarm up in the main window's members, as the inputs leave them, and executes it.
    void Execute(AlarmKind kind, TDateTime time, const QString& text, int answer = IDOK, int ringSeconds = 0,
                 int level = 0) {
        Form1->FAlarmKind = kind;
        Form1->FAlarmDateTime = time;
        Form1->FRingSeconds = ringSeconds;
        Form1->TrackBar1->SetPosition(level);
        Form1->Memo1->setPlainText(text);
        MessageBoxScript::QueueAnswer(answer);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    }

    // The notification texts of the alarms in the order of the notifiers, checking that each
    // notifier knows its position and that its list row shows the same alarm.
    QStringList Alarms() const {
        QStringList texts;
        for (int i = 0; i < Form1->FAlarmCount(); ++i) {
            const TForm3* notifier = Form1->FNotifiers[size_t(i)];
            EXPECT_EQ(notifier->FIndex, i);
            EXPECT_EQ(Row(i + 1)[4], QString(notifier->Text()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            texts << notifier->Text();
        }
        EXPECT_EQ(Form2->StringGrid1->RowCount(), std::max(Form1->FAlarmCount(), 1) + 1);
        QString stored;
        for (const QString& line : Form1->FAlarmLines)
            stored += line + QStringLiteral("\r\n");
        EXPECT_EQ(stored.toUtf8(), ListFile());
        return texts;
    }

    QByteArray ListFile() const { return ReadFile("work/alarm_notification_list.dat"); }

    static void Tick(qint64 afterMs = 500) {
        Clock::AdvanceForTest(afterMs);
        TickTimer::TickAllForTest();
    }

    static void ReleaseDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TDateTime Time(int h, int mi) {
    return EncodeTime(h, mi, 0, 0);
}

// A close request as the window manager sends one (Alt+F4, its window menu, a close button it draws).
void CloseAsTheWindowManagerAsks(QWidget* window) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Straight to notify: sendEvent would take the mark of the window system off.
    qApp->notify(window, &event);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(AlarmLifeTest, ExecuteMakesTheAlarmEverywhereAndCancelTakesItBack) {
    StartWith({});
    Execute(akDaily, Time(7, 30), QStringLiteral("起床\n3階"), IDCANCEL, 15, 5);
    EXPECT_TRUE(Alarms().isEmpty());
    EXPECT_EQ(ListFile(), QByteArray());
    EXPECT_FALSE(QFile::exists(Shortcut()));
    EXPECT_FALSE(Form1->D1->isEnabled());
    EXPECT_EQ(Form1->Memo1->toPlainText(), QStringLiteral("起床\n3階")); // the inputs are kept

    Execute(akDaily, Time(7, 30), QStringLiteral("起床\n3階"), IDOK, 15, 5);
    EXPECT_EQ(Alarms(), QStringList({"起床\r\n3階"}));
    EXPECT_EQ(ListFile(),
              QByteArray("1,1899/12/30 07:30:00.000,15,5,\"起床＜ネモリアが改行コードを置き換えました＞3階\"\r\n"));
    EXPECT_EQ(Row(1), QStringList({"07時30分（毎日）", "", "約15秒", "レベル5", "起床 3階"}));
    EXPECT_TRUE(QFile::exists(Shortcut()));
    EXPECT_TRUE(Form1->D1->isEnabled());
    EXPECT_TRUE(Form2->Button1->isEnabled());
    EXPECT_TRUE(Form1->FNotifiers[0]->Life().Waiting());
    EXPECT_TRUE(Form1->FNotifiers[0]->Timer1->Enabled());
    EXPECT_TRUE(Form1->Memo1->toPlainText().isEmpty()); // the inputs are reset
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
    EXPECT_FALSE(Form1->isVisible() && !Form1->isMinimized()); // gone to the tray, or minimised without one

    // A transient alarm with Cancel leaves the stored one alone; with OK it only adds a row.
    Execute(akTimer, EncodeTime(0, 5, 30, 0), QStringLiteral("パスタ"), IDCANCEL);
    EXPECT_EQ(Alarms(), QStringList({"起床\r\n3階"}));
    Execute(akTimer, EncodeTime(0, 5, 30, 0), QStringLiteral("パスタ"));
    EXPECT_EQ(Alarms(), QStringList({"起床\r\n3階", "パスタ"}));
    EXPECT_EQ(Row(2)[1], QStringLiteral("05分30秒"));
    EXPECT_EQ(Form1->FNotifiers[1]->Life().TimerStart(), Now());
}

TEST_F(AlarmLifeTest, AnAlarmThatCannotBeStoredIsTakenBackAndReported) {
    StartWith({kDaily});
    Execute(akOnce, Time(9, 0), QStringLiteral("ゴミ出し"));
    // A folder where the list file belongs: no rewrite can succeed.
    QFile::remove(ProgramPath("work/alarm_notification_list.dat"));
    QDir().mkpath(ProgramPath("work/alarm_notification_list.dat"));
    MessageBoxScript::TakeShown();
    Execute(akWeekdays, Time(8, 45), QStringLiteral("会議"));
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Style, Messages::kErrorStyle);
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("alarm_notification_list.dat"))) << shown[0].Text.toStdString();
    EXPECT_EQ(Form1->FAlarmCount(), 2);
    EXPECT_EQ(Form1->FAlarmLines, QStringList({QString::fromUtf8(kDaily)}));
    EXPECT_EQ(Form2->StringGrid1->RowCount(), 3);
}

TEST_F(AlarmLifeTest, ACancelWhoseRewriteFailsKeepsTheAutostartEntryOfTheLineLeftInTheFile) {
    StartWith({});
    Form1->FAlarmKind = akDaily;
    Form1->FAlarmDateTime = Time(7, 30);
    // The list file becomes unwritable while the question waits; Cancel cannot take the line back.
    MessageBoxScript::QueueAnswer(IDCANCEL, [this] {
        QFile::remove(ProgramPath("work/alarm_notification_list.dat"));
        QDir().mkpath(ProgramPath("work/alarm_notification_list.dat"));
    });
    QMetaObject::invokeMethod(Form1->Button2, &QPushButton::click, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->FAlarmCount(), 0);
    EXPECT_TRUE(QFile::exists(Shortcut())) << "the entry went although the file could not be rewritten";
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].Style, Messages::kErrorStyle);
}

TEST_F(AlarmLifeTest, AStoredAlarmWithoutTheLogonStarterEndsTheProgramAfterTheErrorBox) {
    StartWith({});
    QFile::remove(ProgramPath("work/startup"));
    Execute(akOnce, Time(9, 0), QStringLiteral("ゴミ出し")); // a transient alarm does not need it
    EXPECT_FALSE(Form1->FClosingByProgram);
    MessageBoxScript::TakeShown();
    Execute(akDaily, Time(7, 30), QStringLiteral("起床"));
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::Ending());
    EXPECT_EQ(shown[0].Style, Messages::kErrorStyle);
    EXPECT_TRUE(Form1->FClosingByProgram);
    EXPECT_EQ(ListFile(), QByteArray("1,1899/12/30 07:30:00.000,0,0,\"起床\"\r\n")); // the line stays
    EXPECT_FALSE(QFile::exists(Shortcut()));
}

TEST_F(AlarmLifeTest, RemovingAnAlarmKeepsNotifiersRowsLinesAndTheFileInStep) {
    const struct {
        int Index;
        QStringList Left;
    } cases[] = {
        {0, {"ゴミ出し", "会議", "パスタ", "歯医者"}},
        {1, {"起床", "会議", "パスタ", "歯医者"}},
        {2, {"起床", "ゴミ出し", "パスタ", "歯医者"}},
        {4, {"起床", "ゴミ出し", "会議", "パスタ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        StartWith({kDaily});
        Execute(akOnce, Time(9, 0), QStringLiteral("ゴミ出し"));
        Execute(akWeekdays, Time(8, 45), QStringLiteral("会議"));
        Execute(akTimer, EncodeTime(0, 5, 30, 0), QStringLiteral("パスタ"));
        Execute(akOnDate, EncodeDate(2027, 1, 5) + Time(14, 0), QStringLiteral("歯医者"));
        const QPointer<TForm3> removed = Form1->FNotifiers[size_t(c.Index)];
        const QDateTime old = SetModified("work/alarm_notification_list.dat", QDateTime(QDate(2020, 1, 1), QTime()));

        Form1->RemoveAlarm(c.Index);
        EXPECT_EQ(Alarms(), c.Left);
        EXPECT_EQ(Form1->FAlarmLines.size(), c.Index == 1 ? 3 : 2);
        // A transient alarm leaves the file untouched.
        EXPECT_EQ(Modified("work/alarm_notification_list.dat") == old, c.Index == 1);
        EXPECT_TRUE(Form1->D1->isEnabled());
        EXPECT_TRUE(QFile::exists(Shortcut()));
        ReleaseDeferred();
        EXPECT_TRUE(removed.isNull());
        TearDown();
        SetUp();
    }
}

TEST_F(AlarmLifeTest, TheLastStoredAlarmTakesTheEntryAndTheLastAlarmTheMenu) {
    StartWith({kDaily});
    Execute(akOnce, Time(9, 0), QStringLiteral("ゴミ出し"));
    Form1->RemoveAlarm(0);
    EXPECT_EQ(Alarms(), QStringList({"ゴミ出し"}));
    EXPECT_EQ(ListFile(), QByteArray());
    EXPECT_FALSE(QFile::exists(Shortcut()));
    EXPECT_TRUE(Form1->D1->isEnabled());

    Form1->RemoveAlarm(0);
    EXPECT_TRUE(Alarms().isEmpty());
    EXPECT_EQ(Row(1), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(Form2->Button1->isEnabled());
    EXPECT_FALSE(Form1->D1->isEnabled());
}

TEST_F(AlarmLifeTest, DeleteAllAsksFirstThenEmptiesEverything) {
    StartWith({kDaily, kWeekdays});
    Execute(akTimer, EncodeTime(0, 1, 0, 0), QStringLiteral("パスタ"));
    MessageBoxScript::QueueAnswer(IDCANCEL);
    Form1->D1->trigger();
    EXPECT_EQ(Alarms().size(), 3);

    const QPointer<TForm3> first = Form1->FNotifiers[0];
    MessageBoxScript::QueueAnswer(IDOK);
    Form1->D1->trigger();
    EXPECT_TRUE(Alarms().isEmpty());
    EXPECT_EQ(ListFile(), QByteArray());
    EXPECT_FALSE(QFile::exists(Shortcut()));
    EXPECT_FALSE(Form1->D1->isEnabled());
    EXPECT_FALSE(Form2->Button1->isEnabled());
    ReleaseDeferred();
    EXPECT_TRUE(first.isNull());
}

// A removal whose rewrite fails (a full disk) changes nothing: the file still holds the alarm, so the
// program keeps it too, armed, with its row; otherwise it would come back unasked at the next login.
TEST_F(AlarmLifeTest, ARemovalThatCannotRewriteTheListKeepsTheAlarmArmedWithItsRow) {
    StartWith({kDaily, kWeekdays});
    for (TForm3* notifier : Form1->FNotifiers)
        notifier->Arm();
    QFile::remove(ProgramPath("work/alarm_notification_list.dat"));
    QDir().mkpath(ProgramPath("work/alarm_notification_list.dat"));
    MessageBoxScript::TakeShown();

    Form2->StringGrid1->SetRow(1);
    MessageBoxScript::QueueAnswer(IDOK);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    MessageBoxScript::QueueAnswer(IDOK);
    Form1->D1->trigger();

    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 4);
    for (const int error : {1, 3}) {
        EXPECT_EQ(shown[error].Style, Messages::kErrorStyle);
        EXPECT_TRUE(shown[error].Text.contains(QStringLiteral("alarm_notification_list.dat")));
    }
    QDir(ProgramPath("work/alarm_notification_list.dat")).removeRecursively();
    WriteFile("work/alarm_notification_list.dat", kDaily + "\r\n" + kWeekdays + "\r\n");
    EXPECT_EQ(Alarms(), QStringList({"起床", "会議"}));
    EXPECT_EQ(Form1->FAlarmLines, QStringList({QString::fromUtf8(kDaily), QString::fromUtf8(kWeekdays)}));
    EXPECT_EQ(Form1->FAlarmCount(), 2);
    for (TForm3* notifier : Form1->FNotifiers) {
        EXPECT_TRUE(notifier->Timer1->Enabled());
        EXPECT_FALSE(notifier->Life().AbortRequested());
    }
    EXPECT_TRUE(QFile::exists(Shortcut()));
    EXPECT_TRUE(Form1->D1->isEnabled());
}

TEST_F(AlarmLifeTest, TheListWindowDeletesTheSelectedRowOnlyIfItIsStillTheSame) {
    StartWith({kDaily, kWeekdays});
    Execute(akTimer, EncodeTime(0, 5, 30, 0), QStringLiteral("パスタ"));
    StringGrid* grid = Form2->StringGrid1;

    // The row above goes away while the question is open: the selected row now shows another alarm.
    grid->SetRow(2);
    MessageBoxScript::TakeShown();
    MessageBoxScript::QueueAnswer(IDOK, [] { Form1->RemoveAlarm(0); });
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_EQ(Alarms(), QStringList({"会議", "パスタ"}));
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Text, Messages::DeleteRowQuestion());
    EXPECT_EQ(shown[1].Text, Messages::RowAlreadyDeleted());

    // A timer's countdown changing under the question does not stop its deletion.
    grid->SetRow(2);
    MessageBoxScript::QueueAnswer(IDOK, [grid] { grid->SetCells(1, 2, QStringLiteral("05分30秒（残り05分01秒）")); });
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_EQ(Alarms(), QStringList({"会議"}));

    MessageBoxScript::QueueAnswer(IDCANCEL);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_EQ(Alarms(), QStringList({"会議"}));
}

TEST_F(AlarmLifeTest, AClosedDailyAlarmWaitsOutItsMinuteThenWatchesAgainInItsFirstState) {
    StartWith({"1,1899/12/30 10:21:00.000,1,5,\"起床\""});
    TForm3* notifier = Form1->FNotifiers[0];
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 59, 600)));
    notifier->Arm();
    TickTimer::TickAllForTest();
    ASSERT_TRUE(notifier->isVisible());
    Tick();
    Tick();
    Tick(); // rang one second, ended
    ASSERT_TRUE(notifier->Button2->isEnabled());
    Tick(9'000);
    QTest::mouseClick(notifier->Button2, Qt::LeftButton);
    EXPECT_FALSE(notifier->isVisible());
    for (int tick = 0; tick < 99; ++tick) { // to 10:21:59.600
        Tick();
        ASSERT_FALSE(notifier->isVisible());
        ASSERT_FALSE(notifier->Life().Waiting());
    }
    Tick(); // 10:22:00.100
    EXPECT_TRUE(notifier->Life().Waiting());
    EXPECT_TRUE(notifier->Button1->isEnabled());
    EXPECT_FALSE(notifier->Button2->isEnabled());
    EXPECT_FALSE(notifier->Image2->isHidden());
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("※ アラームなし"));

    SetClock(QDateTime(QDate(2026, 12, 17), QTime(10, 20, 59, 500)));
    TickTimer::TickAllForTest();
    EXPECT_TRUE(notifier->isVisible());
    Tick();
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
    QTest::mouseClick(notifier->Button1, Qt::LeftButton); // the second firing can be stopped too
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームを停止しました。"));

    // Closed again and aborted during the wait (a deletion, or the end of the program): never re-armed.
    QTest::mouseClick(notifier->Button2, Qt::LeftButton);
    Form1->AbortNotifier(0);
    SetClock(QDateTime(QDate(2026, 12, 17), QTime(10, 23)));
    TickTimer::TickAllForTest();
    EXPECT_FALSE(notifier->Life().Waiting());
    EXPECT_FALSE(notifier->Timer1->Enabled());
}

TEST_F(AlarmLifeTest, ClosedAfterItsMinuteARepeatingAlarmWatchesAtOnceAndOthersAreRemoved) {
    StartWith({"2,1899/12/30 10:21:00.000,0,0,\"会議\"", "3,2026/12/16 10:21:00.000,0,0,\"歯医者\""});
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 21, 0)));
    for (TForm3* notifier : Form1->FNotifiers)
        notifier->Arm();
    TickTimer::TickAllForTest();
    Tick();
    TForm3* weekdays = Form1->FNotifiers[0];
    TForm3* onDate = Form1->FNotifiers[1];
    ASSERT_TRUE(weekdays->Button2->isEnabled() && onDate->Button2->isEnabled());
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 25)));
    QTest::mouseClick(weekdays->Button2, Qt::LeftButton);
    EXPECT_TRUE(weekdays->Life().Waiting());
    QTest::mouseClick(onDate->Button2, Qt::LeftButton);
    EXPECT_EQ(Alarms(), QStringList({"会議"}));
    EXPECT_EQ(ListFile(), QByteArray("2,1899/12/30 10:21:00.000,0,0,\"会議\"\r\n"));
}

TEST_F(AlarmLifeTest, RestoredAlarmsRingOnlyAfterALogonStartHasResumedThem) {
    StartWith({kDaily, kWeekdays});
    EXPECT_FALSE(Form1->FNotifiers[0]->Timer1->Enabled());
    EXPECT_FALSE(Form1->FNotifiers[1]->Timer1->Enabled());
    EXPECT_TRUE(Form1->FSilentNotifier->Timer1->Enabled());
}

TEST_F(AlarmLifeTest, ALogonStartShowsEachRestoredWindowInTurnThenArmsEverything) {
    WriteFile("work/startup.dat", "logon\r\n");
    StartWith({kDaily, kWeekdays});
    EXPECT_FALSE(Form1->FSilentNotifier->Timer1->Enabled());
    // Each pause: its length, which windows are on screen, and whether the one on screen could take
    // the focus or a press (it must not: the user may be typing at the login).
    // Written "500 -- -": the pause, a mark per window ("+" on screen), and "!" when the one on screen
    // could take the focus or a press.
    QStringList pauses;
    SetPauseObserverForTest([&](int ms) {
        QString shown, pressable = QStringLiteral("-");
        for (TForm3* notifier : Form1->FNotifiers) {
            shown += notifier->isVisible() ? u'+' : u'-';
            if (notifier->isVisible() && (notifier->Button1->isEnabled() || notifier->Button2->isEnabled() ||
                                          !notifier->testAttribute(Qt::WA_ShowWithoutActivating) ||
                                          notifier->Label1->text() != QStringLiteral("※ アラームなし")))
                pressable = QStringLiteral("!");
        }
        pauses << QStringLiteral("%1 %2 %3").arg(ms).arg(shown, pressable);
    });
    Form1->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->FSilentNotifier->Timer1->Enabled(); }, 5000));
    EXPECT_EQ(pauses, QStringList({"500 -- -", "500 +- -", "500 -+ -", "250 -- -"}));
    for (TForm3* notifier : Form1->FNotifiers) {
        EXPECT_TRUE(notifier->Life().Waiting());
        EXPECT_TRUE(notifier->Timer1->Enabled());
        EXPECT_FALSE(notifier->isVisible());
        // Shown once, then no window is kept while it waits; its alarm pops up with the focus.
        EXPECT_FALSE(notifier->HasControls());
        EXPECT_FALSE(notifier->testAttribute(Qt::WA_WState_Created));
        EXPECT_FALSE(notifier->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(notifier->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }
    // No tray offscreen: the window waits hidden for one, then is minimised so that it can be found.
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form1->FTrayWait->isActive());
    Form1->TrayWaitOver();
    EXPECT_TRUE(Form1->isMinimized());
    // Showing the window again does not resume a second time.
    pauses.clear();
    Form1->hide();
    Form1->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pauses.isEmpty());
}

// A logon start with many stored alarms: every one is armed as the resume begins, so the last in the
// list, due while the first windows are still being shown in turn, pops up on time as its alarm (with
// the focus and its buttons), and the resume leaves it on screen when its turn comes.
TEST_F(AlarmLifeTest, AnAlarmDueDuringTheLogonResumePopsUpOnTimeWhateverItsPlace) {
    WriteFile("work/startup.dat", "logon\r\n");
    QList<QByteArray> lines;
    for (int i = 0; i < 40; ++i)
        lines << kDaily;
    lines << "3,2026/12/16 10:20:00.000,15,5,\"最後\"";
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 19, 50)));
    StartWith(lines);
    TForm3* last = Form1->FNotifiers.back();
    int pauses = 0;
    bool poppedUpInTime = false;
    SetPauseObserverForTest([&](int) {
        // The third pause: two restored windows shown of forty-one. The alarm's minute comes.
        if (++pauses != 3)
            return;
        EXPECT_TRUE(last->Timer1->Enabled()) << "the last alarm was not armed as the resume began";
        SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 19, 59, 600)));
        TickTimer::TickAllForTest();
        poppedUpInTime = last->isVisible() && !last->ShownRestored();
    });
    Form1->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->FSilentNotifier->Timer1->Enabled(); }, 10000));
    EXPECT_TRUE(poppedUpInTime);
    ASSERT_TRUE(last->isVisible()) << "the resume took the alarm off the screen";
    EXPECT_FALSE(last->testAttribute(Qt::WA_ShowWithoutActivating));
    Tick();
    EXPECT_EQ(last->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
}

// The resume runs from the event loop: the program answers meanwhile, and an Exit in the middle of it
// shows no further window and makes no tray icon.
TEST_F(AlarmLifeTest, AnExitDuringTheLogonResumeEndsItAtOnce) {
    WriteFile("work/startup.dat", "logon\r\n");
    QList<QByteArray> lines;
    for (int i = 0; i < 30; ++i)
        lines << kDaily;
    StartWith(lines);
    QList<int> shownWindows;
    bool listOpened = false;
    SetPauseObserverForTest([&](int) {
        for (int i = 0; i < Form1->FAlarmCount(); ++i)
            if (Form1->FNotifiers[size_t(i)]->isVisible())
                shownWindows << i;
        // The second window is on screen: the user opens the list, then ends the program.
        if (shownWindows.endsWith(1) && !listOpened) {
            Form1->S1->trigger();
            listOpened = Form2->isVisible();
            Form1->X1->trigger();
        }
    });
    Form1->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listOpened; }, 5000));
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    EXPECT_TRUE(listOpened);
    EXPECT_EQ(shownWindows, QList<int>({0, 1}));
    EXPECT_FALSE(Form1->FResume);
    EXPECT_FALSE(Form1->TrayIcon1->Visible());
    EXPECT_FALSE(Form1->FSilentNotifier->Timer1->Enabled());
    for (TForm3* notifier : Form1->FNotifiers)
        EXPECT_FALSE(notifier->Timer1->Enabled());
}

TEST_F(AlarmLifeTest, ALogonStartWithNothingToResumeEndsQuietly) {
    WriteFile("work/startup.dat", "logon\r\n");
    StartWith({});
    Form1->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->isVisible(); }, 5000));
    EXPECT_TRUE(Form1->FClosingByProgram);
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
}

TEST_F(AlarmLifeTest, APassedAlarmGoesOnAsItsKindDoesOnceClosed) {
    StartWith({kDaily});
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(10, 25)));
    Execute(akOnce, Time(10, 30), QStringLiteral("ゴミ出し"), IDOK, 15, 5);
    Form1->FNotifiers[0]->Arm(); // the daily alarm, as a logon start arms it
    TForm3* daily = Form1->FNotifiers[0];
    TForm3* once = Form1->FNotifiers[1];
    Tick(22 * 3'600'000); // slept over both: 10:30 today and 07:30 the next morning
    ASSERT_TRUE(daily->isVisible());
    ASSERT_TRUE(once->isVisible());

    QTest::mouseClick(once->Button2, Qt::LeftButton);
    ReleaseDeferred();
    EXPECT_EQ(Alarms(), QStringList({"起床"}));
    QTest::mouseClick(daily->Button2, Qt::LeftButton);
    EXPECT_FALSE(daily->isVisible());
    EXPECT_TRUE(daily->Life().Waiting());
    EXPECT_EQ(daily->Label1->text(), QStringLiteral("※ アラームなし"));
    EXPECT_EQ(ListFile(), kDaily + "\r\n");
    // It rings as usual at its next day.
    Clock::SetForTest(QDateTime(QDate(2026, 12, 18), QTime(7, 29, 59, 600)));
    TickTimer::TickAllForTest();
    EXPECT_TRUE(daily->isVisible());
    EXPECT_EQ(daily->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
}

// A kill while the list or the logon flag was rewritten (by the program or the logon starter) left
// their temporary files; the next start removes them, and keeps the files themselves and the user's
// own copies beside them.
TEST_F(AlarmLifeTest, AStartRemovesTheLeftoversOfAKilledRewriteAndKeepsTheUsersCopies) {
    WriteFile("work/alarm_notification_list.dat.nemoria-tmp", "1,1899/12/30 07:00:00.000,1,5,\"tor");
    WriteFile("work/startup.dat.nemoria-tmp", "fal");
    WriteFile("work/alarm_notification_list.dat.backup", kDaily + "\r\n");
    WriteFile("work/alarm_notification_list.dat.before", "");
    CreateWindows();
    EXPECT_FALSE(Exists("work/alarm_notification_list.dat.nemoria-tmp"));
    EXPECT_FALSE(Exists("work/startup.dat.nemoria-tmp"));
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat.backup"), kDaily + "\r\n");
    EXPECT_TRUE(Exists("work/alarm_notification_list.dat.before"));
    EXPECT_TRUE(Exists("work/alarm_notification_list.dat"));
    EXPECT_EQ(ReadFile("work/startup.dat"), QByteArray("false\r\n"));
}

// The window manager's close does what the alarm's offered button does, never more: nothing in the
// moment after the pop-up, then a stop while it rings, then the close of the notifier; a close of the
// program's own is refused.
TEST_F(AlarmLifeTest, TheWindowManagersCloseOfAnAlarmPressesTheButtonItOffers) {
    StartWith({kDaily});
    TForm3* notifier = Form1->FNotifiers[0];
    UnseenWindowGuard::SetGraceMsForTest(60'000);
    SetClock(QDateTime(QDate(2026, 12, 16), QTime(7, 29, 59, 600)));
    notifier->Arm();
    TickTimer::TickAllForTest();
    ASSERT_TRUE(notifier->isVisible());
    Tick();
    CloseAsTheWindowManagerAsks(notifier);
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
    EXPECT_TRUE(notifier->isVisible());

    notifier->ButtonArea->findChild<UnseenWindowGuard*>()->EndGrace();
    EXPECT_FALSE(notifier->close());
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームが鳴動中です。"));
    CloseAsTheWindowManagerAsks(notifier);
    EXPECT_EQ(notifier->Label1->text(), QStringLiteral("アラームを停止しました。"));
    EXPECT_TRUE(notifier->isVisible());
    EXPECT_FALSE(notifier->Timer1->Enabled());

    CloseAsTheWindowManagerAsks(notifier);
    EXPECT_FALSE(notifier->isVisible());
    EXPECT_EQ(Alarms(), QStringList({"起床"})) << "a daily alarm stays, waiting for the next day";
}
