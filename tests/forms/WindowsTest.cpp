#include "forms/Messages.h"
#include "platform/Exception.h"
#include "platform/widgets/InputPolicy.h"
#include "support/WindowsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The fields are kind, time, ring seconds, volume level and text. Kind 1 rings daily, 2 on all
// days but Saturday and Sunday, 3 once on its date; for 1 and 2 the list shows the time of day
// only.
const QByteArray kDaily = "1,1899/12/30 07:30:00.000,15,5,\"起床の時間です\"";
// The marker between the full-width brackets stands for a line break in the stored text; the list
// window shows it as a space.
const QByteArray kWeekdays = "2,1899/12/30 08:45:00.000,60,10,\"会議＜ネモリアが改行コードを置き換えました＞3階\"";
// This alarm and the next lie one minute apart on either side of the cut: 10:19 counts as expired,
// 10:20 is kept.
const QByteArray kExpired = "3,2026/12/16 10:19:00.000,0,0,\"昨日\"";
const QByteArray kThisMinute = "3,2026/12/16 10:20:00.000,0,0,\"\"";

using WindowsTest = WindowsFixture;

} // namespace

TEST_F(WindowsTest, StoredAlarmsAreRestoredListedAndKeepTheAutostartEntry) {
    WriteFile("work/alarm_notification_list.dat", kDaily + "\n" + kExpired + "\n" + kWeekdays + "\n" + kThisMinute);
    CreateWindows();

    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"),
              kDaily + "\r\n" + kWeekdays + "\r\n" + kThisMinute + "\r\n");
    EXPECT_EQ(Form1->FAlarmCount(), 3);
    EXPECT_EQ(Form1->FAlarmLines.size(), 3);
    EXPECT_TRUE(Form1->D1->isEnabled());
    EXPECT_TRUE(QFile::exists(Shortcut()));
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
    EXPECT_EQ(Form1->FRingSeconds, 0);
    EXPECT_EQ(Form1->FAlarmDateTime, 0.0);

    EXPECT_EQ(Form2->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form2->StringGrid1->Cells(0, 0), QStringLiteral("設定時刻"));
    EXPECT_EQ(Row(1), QStringList({"07時30分（毎日）", "", "約15秒", "レベル5", "起床の時間です"}));
    EXPECT_EQ(Row(2), QStringList({"08時45分（土日以外）", "", "約60秒", "レベル10", "会議 3階"}));
    EXPECT_EQ(Row(3), QStringList({"10時20分（2026年12月16日）", "", "なし", "", ""}));
    EXPECT_TRUE(Form2->Button1->isEnabled());
    EXPECT_EQ(Form2->StringGrid1->columnWidth(4), 264);
}

TEST_F(WindowsTest, AnEmptyListIsLeftUntouchedAndRemovesTheAutostartEntry) {
    // A rewrite of an empty file leaves it empty: only its modification time can tell.
    const QDateTime old = SetModified("work/alarm_notification_list.dat", QDateTime(QDate(2020, 1, 1), QTime()));
    QDir().mkpath(ConfigPath(QStringLiteral("autostart")));
    QFile stale(Shortcut());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile::remove(ProgramPath("work/startup")); // only needed while alarms are stored
    CreateWindows();

    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), QByteArray());
    EXPECT_EQ(Modified("work/alarm_notification_list.dat"), old);
    EXPECT_FALSE(QFile::exists(Shortcut()));
    EXPECT_EQ(Form1->FAlarmCount(), 0);
    EXPECT_FALSE(Form1->D1->isEnabled());
    EXPECT_EQ(Form2->StringGrid1->RowCount(), 2);
    EXPECT_EQ(Row(1), QStringList({"", "", "", "", ""}));
    EXPECT_FALSE(Form2->Button1->isEnabled());
}

TEST_F(WindowsTest, OnlyExpiredAlarmsLeaveAnEmptyFileAndNoEntry) {
    WriteFile("work/alarm_notification_list.dat", kExpired + "\r\n");
    CreateWindows();
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), QByteArray());
    // The file must be emptied, not deleted: a start without the list file ends as a fatal error.
    EXPECT_TRUE(QFile::exists(ProgramPath("work/alarm_notification_list.dat")));
    EXPECT_FALSE(QFile::exists(Shortcut()));
    EXPECT_FALSE(Form1->D1->isEnabled());
}

TEST_F(WindowsTest, StoredAlarmsWithoutTheLogonStarterAreFatalAfterTheRewrite) {
    QFile::remove(ProgramPath("work/startup"));
    WriteFile("work/alarm_notification_list.dat", kExpired + "\r\n" + kDaily + "\r\n");
    try {
        CreateWindows();
        FAIL() << "started without the logon starter";
    } catch (const Exception& e) {
        EXPECT_TRUE(IsFatalStartupError(e));
    }
    // The rewrite comes before the check for the starter, so the expired alarm is already gone
    // from the file when the exception arrives, while the daily one is kept.
    EXPECT_EQ(ReadFile("work/alarm_notification_list.dat"), kDaily + "\r\n");
    EXPECT_FALSE(QFile::exists(Shortcut()));
}

TEST_F(WindowsTest, ALogonStartResetsTheFlagBeforeAnythingElseCanFail) {
    WriteFile("work/startup.dat", "logon\r\n");
    // The missing list makes this start fail, yet the flag must already read "false", or the next
    // start by hand would pass for a logon start.
    QFile::remove(ProgramPath("work/alarm_notification_list.dat"));
    EXPECT_THROW(CreateWindows(), Exception);
    EXPECT_EQ(ReadFile("work/startup.dat"), QByteArray("false\r\n"));

    // An empty flag file counts as a logon start too. It also wipes the "false" of the first half,
    // so the last check sees a fresh write.
    WriteFile("work/startup.dat", "");
    WriteFile("work/alarm_notification_list.dat", "");
    CreateWindows();
    EXPECT_TRUE(Form1->FResumeAtLogon);
    EXPECT_EQ(ReadFile("work/startup.dat"), QByteArray("false\r\n"));
}

TEST_F(WindowsTest, TheFirstShowingPutsTheInputsIntoTheirInitialState) {
    CreateWindows();
    // The first showing, not the creation, fills the inputs, so the checks must wait until the
    // window is up.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    for (QLineEdit* field : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        EXPECT_EQ(field->text(), QStringLiteral("00")) << field->objectName().toStdString();
    EXPECT_TRUE(Form1->FFirstShowDone);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(Form1->Button1->isEnabled());
    EXPECT_FALSE(Form1->Edit3->isEnabled());
    EXPECT_FALSE(Form1->TrackBar1->isEnabled());
    EXPECT_EQ(Form1->centralWidget()->size(), QSize(708, 330));
}

TEST_F(WindowsTest, EveryWayOfClosingTheListWindowSelectsRow1AndHidesIt) {
    WriteFile("work/alarm_notification_list.dat", kDaily + "\r\n" + kWeekdays + "\r\n");
    CreateWindows();
    // Esc is sent to the grid, which has to let it through to the window; close() takes the path
    // of the title bar's button.
    const std::pair<const char*, std::function<void()>> closes[] = {
        {"close button", [] { QTest::mouseClick(Form2->Button2, Qt::LeftButton); }},
        {"Esc", [] { QTest::keyClick(Form2->StringGrid1, Qt::Key_Escape); }},
        {"window manager", [] { Form2->close(); }},
    };
    for (const auto& [how, closeIt] : closes) {
        SCOPED_TRACE(how);
        Form1->S1->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        // Moved off row 1 before every close, since the reset could not be seen otherwise; this is
        // why two alarms are stored.
        Form2->StringGrid1->SetRow(2);
        closeIt();
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_EQ(Form2->StringGrid1->Row(), 1);
    }
}

// Tab leaves the list's grid for its buttons without moving the selected row; Enter presses them.
TEST_F(WindowsTest, TabLeavesTheListsGridAndEnterPressesItsButtons) {
    WriteFile("work/alarm_notification_list.dat", kDaily + "\n" + kWeekdays);
    CreateWindows();
    Form2->show();
    // Qt reports a focus widget only while a window of the program is active, so the activation
    // must come before the Tab key.
    QApplication::setActiveWindow(Form2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    Form2->StringGrid1->setFocus(Qt::TabFocusReason);
    Form2->StringGrid1->selectRow(1);
    // Taken in Qt's own row numbering and compared only with itself, so its relation to Row() does
    // not matter.
    const int selected = Form2->StringGrid1->currentRow();
    QTest::keyClick(Form2->StringGrid1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form2->Button1);
    EXPECT_EQ(Form2->StringGrid1->currentRow(), selected);
    // The question box proves that Enter pressed Button1, the button that asks before deleting a
    // row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::DeleteRowQuestion());
}

TEST_F(WindowsTest, TheListSelectionNeverPointsAtTheHeader) {
    WriteFile("work/alarm_notification_list.dat", kDaily + "\r\n" + kWeekdays + "\r\n");
    CreateWindows();
    StringGrid* grid = Form2->StringGrid1;
    grid->SetRow(2);
    // Two rows are the header and one line, so the selected row 2 no longer exists and Row() falls
    // back to 1.
    grid->SetRowCount(2); // the selected row went away
    EXPECT_EQ(grid->Row(), 1);
    grid->clearSelection();
    // Qt's way of saying that no cell is current; Row() must still answer 1, never a header or
    // negative row.
    grid->setCurrentCell(-1, -1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(WindowsTest, AMinimisedListWindowOrAboutBoxComesBackFromTheMenu) {
    CreateWindows();
    const std::pair<QAction*, QWidget*> items[] = {{Form1->S1, Form2}, {Form1->A1, AboutBox}};
    for (const auto& [item, window] : items) {
        SCOPED_TRACE(window->objectName().toStdString());
        item->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // A minimised window still counts as visible in Qt, so a mere show() from the menu item
        // would change nothing: the item has to lift the minimised state itself.
        window->showMinimized();
        ASSERT_TRUE(window->isMinimized());
        item->trigger();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WindowsTest, AnErrorInsideAHandlerIsShownAndTheProgramGoesOn) {
    CreateWindows();
    // Drops boxes recorded before this point, so that the two counted below come from the two
    // failures.
    MessageBoxScript::TakeShown();
    QPushButton button;
    // One failure is the program's own Exception out of a click, the other a standard exception
    // out of a queued call. Both must be caught before they reach Qt's event loop, which does not
    // carry exceptions through.
    QObject::connect(&button, &QPushButton::clicked, [] { throw Exception(QStringLiteral("書き込めません。")); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    bool queuedRan = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("queued failure"); });
    // Queued after the failing call, so once it has run, that failure has been handled and the
    // loop is still alive.
    QTimer::singleShot(0, [&] { queuedRan = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return queuedRan; }, 5000));

    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Text, QStringLiteral("書き込めません。"));
    EXPECT_EQ(shown[0].Style, Messages::kErrorStyle);
    EXPECT_EQ(shown[1].Text, QStringLiteral("queued failure"));
}

TEST_F(WindowsTest, TheAboutBoxShowsTheVersionAndCloses) {
    CreateWindows();
    EXPECT_EQ(AboutBox->Version->text(), QStringLiteral("Version 1.0.0.0"));
    EXPECT_EQ(AboutBox->windowTitle(), QStringLiteral("本アプリケーションについて"));
    EXPECT_FALSE(AboutBox->ProgramIcon->pixmap().isNull());
    Form1->A1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AboutBox));
    // Sent to the window and not to OKButton, so Return must work wherever the focus is.
    QTest::keyClick(AboutBox, Qt::Key_Return);
    EXPECT_FALSE(AboutBox->isVisible());
}

// A real box, answered by keys: modal to its owner only, as wide as its text up to three quarters of
// the screen, quoted names never split, sharp pictures and buttons with their marks.
TEST_F(WindowsTest, AMessageBoxIsModalToItsOwnerSizedToItsTextAndAnsweredByKeys) {
    CreateWindows();
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // The main window has the same title, and only the cast to QDialog keeps it out; the title in
    // turn keeps out other dialogs such as the about box.
    const auto findBox = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(window);
                box && box->isVisible() && box->windowTitle() == QStringLiteral("ネモリア"))
                return box;
        return static_cast<QDialog*>(nullptr);
    };
    // Esc answers IDCANCEL where there is a choice, but IDOK on a box with a single button, where
    // there is nothing to cancel.
    const struct {
        QString Text;
        unsigned Style;
        Qt::Key Key;
        int Answer;
    } cases[] = {
        {Messages::AlreadyRunning(), MB_OK | MB_ICONERROR, Qt::Key_Return, IDOK},
        {Messages::ConfirmQuestion(), Messages::kQuestionStyle, Qt::Key_Escape, IDCANCEL},
        {Messages::ExecuteQuestion(), Messages::kQuestionStyle, Qt::Key_Return, IDOK},
        {Messages::HiddenToTray(), MB_OK | MB_ICONINFORMATION | MB_TOPMOST, Qt::Key_Escape, IDOK},
    };
    MessageBoxScript::Disable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        bool checked = false;
        // ShowMessageBox returns only after an answer, so the checks are queued first and run in
        // the box's own event loop. A failed ASSERT leaves just this lambda, hence the flag that
        // is tested after the call.
        QTimer::singleShot(0, [&] {
            QDialog* box = findBox();
            ASSERT_NE(box, nullptr);
            checked = true;
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->width(), screen.width() * 3 / 4);
            // The box may hold other labels, such as the picture, so the text is known by its
            // Japanese punctuation.
            QLabel* text = nullptr;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(u'」') || label->text().contains(u'。'))
                    text = label;
            ASSERT_NE(text, nullptr);
            // It breaks lines of its own only where a line is wider than the box may be.
            int longest = 0;
            for (const QString& line : text->text().split(u'\n'))
                longest = std::max(longest, text->fontMetrics().horizontalAdvance(line));
            if (text->wordWrap())
                EXPECT_GT(longest, text->width());
            else
                EXPECT_GE(text->width(), longest);
            // Lines of at most about 40 full-width characters, the measure Japanese reads best at.
            EXPECT_LE(text->width(), text->fontMetrics().horizontalAdvance(QString(42, QChar(0x3042))));
            // Invisible joiners between the letters keep a line break out of the name, so a search
            // for the plain name must fail.
            EXPECT_FALSE(text->text().contains(QStringLiteral("ネモリア"))) << "a quoted name can be split";
            // A screen reader is told an alert, with the text as written (no joiners), when it opens:
            // once, as its label, not again as the alert's description.
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->role(), QAccessible::AlertMessage);
            const QString plain = QString(c.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            EXPECT_EQ(spoken->text(QAccessible::Description), QString());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), plain);
            for (QPushButton* button : box->findChildren<QPushButton*>())
                EXPECT_FALSE(button->icon().isNull());
            // Must be the last step, as the key closes the box. Without a focus widget the box
            // itself gets the key.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, c.Key);
        });
        // The owner is blocked, nothing else: the list window stays usable.
        EXPECT_EQ(ShowMessageBox(Form1, c.Text, c.Style), c.Answer);
        EXPECT_TRUE(checked);
    }
    MessageBoxScript::Enable();
}

// A box that comes while no window of the program has the focus came on its own (at a login, a second
// copy's refusal): the key the user was typing elsewhere answers nothing for a moment. A box that
// answers what the user has just done takes the key at once.
TEST_F(WindowsTest, ABoxThatComesOnItsOwnTakesNoKeyForAMoment) {
    CreateWindows();
    MessageBoxScript::Disable();
    UnseenWindowGuard::SetGraceMsForTest(60'000);
    for (const bool userAction : {false, true}) {
        SCOPED_TRACE(userAction ? "answers the user" : "on its own");
        // Each box comes to a person who has not pressed anything for a while.
        InputPolicy::Instance().ForgetPressesForTest();
        QApplication::setActiveWindow(nullptr);
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QDialog* box = qobject_cast<QDialog*>(QApplication::topLevelWidgets().constLast());
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window);
                    dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("ネモリア"))
                    box = dialog;
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            answered = !box->isVisible();
            if (!answered) {
                auto* guard = box->findChild<UnseenWindowGuard*>();
                ASSERT_NE(guard, nullptr);
                guard->EndGrace();
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            }
        });
        EXPECT_EQ(ShowMessageBox(nullptr, Messages::AlreadyRunning(),
                                 MB_OK | MB_ICONERROR | (userAction ? MB_USERACTION : 0)),
                  IDOK);
        EXPECT_EQ(answered, userAction);
    }
    MessageBoxScript::Enable();
}

namespace {

// The person presses Return every half second, from before the moment a window takes the focus: the
// Returns that dismissed another window, or that answered a question once too often.
class PersonPressing {
public:
    PersonPressing() {
        InputPolicy::StopClockForTest();
        InputPolicy::Instance().ForgetPressesForTest();
        UnseenWindowGuard::SetGraceMsForTest(UnseenWindowGuard::kGraceMs);
    }
    ~PersonPressing() {
        InputPolicy::Instance().ForgetPressesForTest();
        InputPolicy::UseRealClockForTest();
        UnseenWindowGuard::SetGraceMsForTest(0);
    }
    // A press now, after the given pause, as the desktop tells it.
    void PressAfter(qint64 milliseconds) {
        InputPolicy::AdvanceClockForTest(milliseconds);
        InputPolicy::Instance().RecordPressForTest(InputPolicy::NowMs());
    }
    static void Return(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }
};

} // namespace

// The list window has 選択行削除 focused; an alarm over it is dismissed with Return and the person
// presses Return twice more. The list window gets the focus back with the run still going: neither
// Return presses its button, so no question is asked and nothing is deleted. Once the person has
// paused, Return presses it as usual.
TEST_F(WindowsTest, AWindowThatGetsTheFocusBackTakesNoneOfTheRunThatDismissedTheOneBefore) {
    WriteFile("work/alarm_notification_list.dat", kDaily + "\r\n");
    CreateWindows();
    PersonPressing person;
    Form2->show();
    QApplication::setActiveWindow(Form2);
    Form2->Button1->setFocus();
    QDialog alarm;
    alarm.show();
    QApplication::setActiveWindow(&alarm);

    person.PressAfter(0); // the Return that closes the alarm
    alarm.hide();
    QApplication::setActiveWindow(Form2);
    UnseenWindowGuard* guard = UnseenWindowGuard::Find(Form2);
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->Holding());
    for (int i = 0; i < 2; ++i) {
        person.PressAfter(500);
        PersonPressing::Return(Form2->Button1);
    }
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty()) << "a Return of the run pressed 選択行削除";
    EXPECT_EQ(Form1->FAlarmCount(), 1);

    InputPolicy::AdvanceClockForTest(InputRuns::kPauseMs);
    guard->AskAgain();
    EXPECT_FALSE(guard->Holding());
    EXPECT_EQ(Form2->focusWidget(), Form2->Button1);
    person.PressAfter(200);
    PersonPressing::Return(Form2->Button1);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, Messages::DeleteRowQuestion());
    EXPECT_EQ(Form1->FAlarmCount(), 1) << "the question was answered Cancel";

    // A window the person activates themselves, with no window of the program gone just before, holds
    // nothing: they type into it at once.
    QApplication::setActiveWindow(&alarm);
    person.PressAfter(3000);
    QApplication::setActiveWindow(Form2);
    EXPECT_FALSE(guard->Holding());
    Form2->hide();
}

// A question that the person's Return opened takes no Return of the same run (pressed once too often);
// one pressed after a pause answers it.
TEST_F(WindowsTest, AQuestionTakesNoReturnOfTheRunThatOpenedIt) {
    CreateWindows();
    MessageBoxScript::Disable();
    PersonPressing person;
    Form2->show();
    QApplication::setActiveWindow(Form2);
    person.PressAfter(0); // the Return that asks the question
    bool heldTheRun = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        person.PressAfter(400);
        PersonPressing::Return(box->focusWidget());
        heldTheRun = box->isVisible();
        InputPolicy::AdvanceClockForTest(InputRuns::kPauseMs);
        UnseenWindowGuard::Find(box)->AskAgain();
        person.PressAfter(300);
        PersonPressing::Return(box->focusWidget());
    });
    EXPECT_EQ(ShowMessageBox(Form2, Messages::DeleteRowQuestion(), Messages::kQuestionStyle), IDOK);
    EXPECT_TRUE(heldTheRun) << "the Return once too often answered the question";
    MessageBoxScript::Enable();
    Form2->hide();
}
