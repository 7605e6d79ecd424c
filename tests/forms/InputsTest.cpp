// The main window's inputs driven by real key and mouse input: the start time (clock and timer), the
// ringing time and the level with its preview, and Confirm.
#include "forms/Messages.h"
#include "platform/Clock.h"
#include "platform/desktop/TrayIcon.h"
#include "support/WindowsFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class InputsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        CreateWindows();
        Form1->show();
        QApplication::setActiveWindow(Form1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        SoundChannel::Instance().TakeRecordedForTest();
    }

    // Selects the field's text and types over it, as a user does.
    static void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Moves the focus away from the field, which runs its exit rule.
    static void Leave(QLineEdit* field) {
        field->setFocus();
        Form1->Memo1->setFocus();
        QCoreApplication::processEvents();
    }

    static void ClickArrow(UpDown* upDown, UpDown::Direction direction) {
        const QList<QToolButton*> arrows = upDown->findChildren<QToolButton*>();
        QTest::mouseClick(arrows.at(direction == UpDown::Direction::Up ? 0 : 1), Qt::LeftButton);
    }

    static bool ButtonsEnabled() {
        EXPECT_EQ(Form1->Button1->isEnabled(), Form1->Button2->isEnabled());
        return Form1->Button2->isEnabled();
    }

    static void ChooseTimerMode() {
        QTest::mouseClick(Form1->RadioGroup1->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);
    }

    static void ChooseRepeat(int index) {
        Form1->ComboBox1->setFocus();
        while (Form1->ComboBox1->currentIndex() < index)
            QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
        while (Form1->ComboBox1->currentIndex() > index)
            QTest::keyClick(Form1->ComboBox1, Qt::Key_Up);
    }

    static std::vector<SoundRequest> Previews() {
        std::vector<SoundRequest> plays;
        for (const SoundRequest& request : SoundChannel::Instance().TakeRecordedForTest())
            if (request.Request == SoundRequest::Play)
                plays.push_back(request);
        return plays;
    }

    static SoundRequest Preview(int level) {
        return {SoundRequest::Play, {QStringLiteral("ALARM_SOUND_LEVEL%1").arg(level), nullptr}};
    }
};

} // namespace

TEST_F(InputsTest, TheFirstShowingLeavesTheInputsInTheirInitialState) {
    for (QLineEdit* field : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        EXPECT_EQ(field->text(), QStringLiteral("00"));
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
    EXPECT_FALSE(Form1->Edit1->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(Form1->DateTimePicker1->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(Form1->Memo1->testAttribute(Qt::WA_InputMethodEnabled));
}

// A screen reader that comes to the repeat choice hears the kind it has (Qt offers no selected item
// to ask for): it is the choice's description, kept with every change, by key or by the program.
TEST_F(InputsTest, TheRepeatChoiceTellsAReaderTheKindItHas) {
    EXPECT_EQ(Form1->ComboBox1->accessibleDescription(), QStringLiteral("今回のみ通知する"));
    for (const int index : {2, 1, 3, 0}) {
        ChooseRepeat(index);
        EXPECT_EQ(Form1->ComboBox1->accessibleDescription(), Form1->ComboBox1->currentText()) << index;
    }
    Form1->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(Form1->ComboBox1->accessibleDescription(), QStringLiteral("毎日通知する"));
}

// A screen reader meets the clock and timer fields as spin buttons with their numbers and bounds, each
// step's value read back (that it is told of each step, e2e orca shows: offscreen, Qt tells no reader).
TEST_F(InputsTest, TheSteppedFieldsAreSpinButtonsWithTheirValues) {
    const struct {
        QLineEdit* Field;
        int Max;
    } fields[] = {{Form1->Edit1, 23}, {Form1->Edit2, 59}, {Form1->Edit3, 99}, {Form1->Edit4, 59}};
    ChooseTimerMode(); // the timer's fields enabled
    for (const auto& f : fields) {
        SCOPED_TRACE(f.Field->objectName().toStdString());
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.Field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::SpinBox);
        EXPECT_FALSE(field->text(QAccessible::Name).isEmpty());
        QAccessibleValueInterface* value = field->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), f.Max);
        f.Field->setFocus();
        f.Field->setText(QStringLiteral("5"));
        QTest::keyClick(f.Field, Qt::Key_Up);
        EXPECT_EQ(value->currentValue().toInt(), 6);
        QTest::keyClick(f.Field, Qt::Key_Down);
        QTest::keyClick(f.Field, Qt::Key_Down);
        EXPECT_EQ(value->currentValue().toInt(), 4);
    }
}

TEST_F(InputsTest, TypingAndLeavingTheClockFields) {
    // A value above the range is never kept or clamped: leaving removes it and the position goes to 0,
    // which, coming from another position, runs the changing rule and shows "00" again.
    const struct {
        QLineEdit* Field;
        const char* Typed;
        bool Enabled;
        const char* AfterLeaving;
    } cases[] = {
        {Form1->Edit1, "7", true, "07"},  {Form1->Edit1, "24", false, "00"}, {Form1->Edit2, "60", false, "00"},
        {Form1->Edit2, "5", true, "05"},  {Form1->Edit1, "", false, "00"},   {Form1->Edit1, "a1", true, "01"},
        {Form1->Edit2, "59", true, "59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Field->objectName().toStdString()) + " " + c.Typed);
        Type(Form1->Edit1, QStringLiteral("10"));
        Type(Form1->Edit2, QStringLiteral("30"));
        Leave(Form1->Edit2);
        Type(c.Field, QString::fromUtf8(c.Typed));
        EXPECT_EQ(ButtonsEnabled(), c.Enabled);
        Leave(c.Field);
        EXPECT_EQ(c.Field->text(), QString::fromUtf8(c.AfterLeaving));
        EXPECT_TRUE(ButtonsEnabled());
    }
    Type(Form1->Edit1, QStringLiteral("7"));
    Type(Form1->Edit2, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, EncodeTime(7, 5, 0, 0));
}

TEST_F(InputsTest, SteppingWrapsWithoutCarryAndFixesAnEmptyOrTooLargeField) {
    // An arrow click on an empty or too large field puts "00" into it instead of stepping.
    const struct {
        UpDown* Pair;
        const char* Start;
        UpDown::Direction Direction;
        bool ByKey;
        const char* Result;
    } cases[] = {
        {Form1->UpDown1, "23", UpDown::Direction::Up, false, "00"},
        {Form1->UpDown1, "00", UpDown::Direction::Down, true, "23"},
        {Form1->UpDown2, "59", UpDown::Direction::Up, true, "00"},
        {Form1->UpDown2, "07", UpDown::Direction::Up, false, "08"},
        {Form1->UpDown2, "", UpDown::Direction::Up, false, "00"},
        {Form1->UpDown1, "45", UpDown::Direction::Down, false, "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Pair->objectName().toStdString()) + " from " + c.Start);
        Type(Form1->Edit1, QStringLiteral("12"));
        Type(Form1->Edit2, QStringLiteral("34"));
        Form1->Memo1->setFocus();
        // Typed without taking the focus, as a paste or the program could leave it.
        c.Pair->Associate()->setText(QString::fromUtf8(c.Start));
        if (c.ByKey)
            QTest::keyClick(c.Pair->Associate(), c.Direction == UpDown::Direction::Up ? Qt::Key_Up : Qt::Key_Down);
        else
            ClickArrow(c.Pair, c.Direction);
        EXPECT_EQ(c.Pair->Associate()->text(), QString::fromUtf8(c.Result));
        EXPECT_TRUE(c.Pair->Associate()->hasFocus());
        // No carry into the other field.
        UpDown* other = c.Pair == Form1->UpDown1 ? Form1->UpDown2 : Form1->UpDown1;
        EXPECT_EQ(other->Associate()->text(), QString::fromUtf8(other == Form1->UpDown1 ? "12" : "34"));
    }
}

TEST_F(InputsTest, TheTimerTakesMinutesAndSecondsUpTo99m59s) {
    ChooseTimerMode();
    EXPECT_EQ(Form1->FAlarmKind, akTimer);
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_FALSE(Form1->Edit1->isEnabled());
    EXPECT_TRUE(Form1->Edit3->isEnabled());
    const struct {
        const char* Minutes;
        const char* Seconds;
        bool Enabled;
        TDateTime Duration;
    } cases[] = {
        {"00", "00", false, 0},
        {"00", "01", true, EncodeTime(0, 0, 1, 0)},
        {"01", "00", true, EncodeTime(0, 1, 0, 0)},
        {"75", "30", true, EncodeTime(1, 15, 30, 0)},
        {"99", "59", true, EncodeTime(1, 39, 59, 0)},
        {"10", "60", false, 0},
        {"", "10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Minutes) + ":" + c.Seconds);
        Type(Form1->Edit3, QString::fromUtf8(c.Minutes));
        Type(Form1->Edit4, QString::fromUtf8(c.Seconds));
        EXPECT_EQ(ButtonsEnabled(), c.Enabled);
        if (c.Enabled) {
            EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, c.Duration);
        }
    }
    Type(Form1->Edit3, QStringLiteral("99"));
    ClickArrow(Form1->UpDown3, UpDown::Direction::Up);
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("00"));
    Type(Form1->Edit4, QStringLiteral("00"));
    QTest::keyClick(Form1->Edit4, Qt::Key_Down);
    EXPECT_EQ(Form1->Edit4->text(), QStringLiteral("59"));
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("00"));

    // Back to the clock: "00" everywhere, a one-time alarm at 00:00, both buttons enabled.
    QTest::mouseClick(Form1->RadioGroup1->findChildren<QAbstractButton*>().at(0), Qt::LeftButton);
    for (QLineEdit* field : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        EXPECT_EQ(field->text(), QStringLiteral("00"));
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, 0);
    EXPECT_TRUE(ButtonsEnabled());
    Form1->Edit3->setText(QStringLiteral("05")); // the timer fields change nothing in clock mode
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, 0);
}

TEST_F(InputsTest, TheDateIsNeverBeforeTheCurrentMinuteAndCanBeCancelled) {
    // The fixture's clock: 2026-12-16 10:20:30.
    Type(Form1->Edit1, QStringLiteral("10"));
    Type(Form1->Edit2, QStringLiteral("19"));
    ChooseRepeat(1);
    EXPECT_EQ(Form1->FAlarmKind, akDaily); // and nothing else
    EXPECT_TRUE(ButtonsEnabled());
    ChooseRepeat(3);
    EXPECT_EQ(Form1->FAlarmKind, akOnDate);
    EXPECT_FALSE(Form1->ComboBox1->isVisible());
    EXPECT_TRUE(Form1->DateTimePicker1->isVisible() && Form1->DateTimePicker1->isEnabled());
    EXPECT_EQ(Form1->DateTimePicker1->minimumDate(), QDate(2026, 12, 16));
    EXPECT_EQ(Form1->DateTimePicker1->text(), QStringLiteral(" 2026年12月16日"));
    EXPECT_FALSE(ButtonsEnabled()); // 10:19 today has passed
    Type(Form1->Edit2, QStringLiteral("20"));
    EXPECT_TRUE(ButtonsEnabled()); // the current minute counts
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, EncodeDate(2026, 12, 16) + EncodeTime(10, 20, 0, 0));
    Type(Form1->Edit2, QStringLiteral("19"));
    Form1->DateTimePicker1->setFocus();
    Form1->DateTimePicker1->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(Form1->DateTimePicker1, Qt::Key_Up); // tomorrow
    EXPECT_EQ(Form1->DateTimePicker1->date(), QDate(2026, 12, 17));
    EXPECT_TRUE(ButtonsEnabled());
    Form1->Memo1->setFocus();
    Form1->Edit1->clear();
    Form1->DateTimePicker1->setFocus();
    EXPECT_FALSE(ButtonsEnabled()); // entering with an empty hour: disabled, no error
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());

    Type(Form1->Edit1, QStringLiteral("08"));
    Form1->N3->trigger(); // cancel, from either context menu
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(Form1->ComboBox1->isVisible());
    EXPECT_FALSE(Form1->DateTimePicker1->isVisible() || Form1->DateTimePicker1->isEnabled());
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, EncodeTime(8, 19, 0, 0));
    EXPECT_TRUE(ButtonsEnabled());

    ChooseRepeat(1);
    Form1->N3->trigger(); // offered also when no date is being set: back to "今回のみ通知する"
    EXPECT_EQ(Form1->FAlarmKind, akOnce);
}

// The only way back from setting a date is the キャンセル menu of the picker and the minute field: it
// opens from the keyboard too (Menu key, Shift+F10) with its item highlighted, so Enter chooses it.
// Keys reach the picker's inner edit, not the picker.
TEST_F(InputsTest, TheCancelMenuOpensFromTheKeyboardWithItsItemReady) {
    const struct {
        const char* What;
        QWidget* Receiver;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } cases[] = {
        {"the picker, Shift+F10", Form1->DateTimePicker1->findChild<QLineEdit*>(), Qt::Key_F10, Qt::ShiftModifier},
        {"the picker, the Menu key", Form1->DateTimePicker1->findChild<QLineEdit*>(), Qt::Key_Menu, Qt::NoModifier},
        {"the minute, Shift+F10", Form1->Edit2, Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Receiver, nullptr);
        ChooseRepeat(3);
        ASSERT_EQ(Form1->FAlarmKind, akOnDate);
        QTest::keyClick(c.Receiver, c.Key, c.Modifiers);
        ASSERT_TRUE(Form1->PopupMenu2->isVisible());
        EXPECT_EQ(Form1->PopupMenu2->activeAction(), Form1->N3);
        // Its caption's "&" marks no key: a screen reader says the word alone.
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(Form1->PopupMenu2);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->childCount(), 1);
        EXPECT_EQ(menu->child(0)->text(QAccessible::Name), QStringLiteral("キャンセル"));
        QTest::keyClick(Form1->PopupMenu2, Qt::Key_Return);
        EXPECT_FALSE(Form1->PopupMenu2->isVisible());
        EXPECT_EQ(Form1->FAlarmKind, akOnce);
    }
}

TEST_F(InputsTest, TheCalendarIsBuiltAtItsFirstOpeningWithTheYearFirstAndOnlyAllowedDays) {
    // The fixture's clock: 2026-12-16 10:20:30.
    ChooseRepeat(3);
    DateTimePicker* picker = Form1->DateTimePicker1;
    EXPECT_EQ(picker->findChild<QCalendarWidget*>(), nullptr); // nothing of it costs the start
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    auto* calendar = picker->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(calendar->window()));
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 16));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 16));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(year && month);
    EXPECT_EQ(year->text(), QStringLiteral("2026年"));
    EXPECT_LT(year->x(), month->x());
    // Japanese calendars: no week numbers, Saturday blue and Sunday red.
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    const QColor saturday = calendar->weekdayTextFormat(Qt::Saturday).foreground().color();
    const QColor sunday = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
    EXPECT_GT(saturday.blue(), saturday.red());
    EXPECT_GT(sunday.red(), sunday.blue());
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Right); // tomorrow
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 17));
    EXPECT_FALSE(calendar->window()->isVisible());
}

TEST_F(InputsTest, APastedTextThatIsNoNumberIsReportedOnceAndNothingElseBreaks) {
    QApplication::clipboard()->setText(QStringLiteral("x"));
    Form1->Edit1->setFocus();
    Form1->Edit1->selectAll();
    // The error box takes the focus from the window, which is no leaving of the field.
    MessageBoxScript::QueueAnswer(IDOK, [] {
        QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(Form1->Edit1, &deactivated);
    });
    QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("x"));
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Style, Messages::kErrorStyle);
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("「x」"))) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].HasOwner) << "the box must block its window, or a click elsewhere repeats the fault";
    Type(Form1->Edit1, QStringLiteral("9"));
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_DOUBLE_EQ(Form1->FAlarmDateTime, EncodeTime(9, 0, 0, 0));
}

TEST_F(InputsTest, TheLevelIsPreviewedOnceEachTimeTheUserSettlesOnOne) {
    EXPECT_FALSE(Form1->TrackBar1->isEnabled());
    EXPECT_EQ(Form1->Label8->text(), QStringLiteral("レベル0"));
    QTest::mouseClick(Form1->RadioGroup2->findChildren<QAbstractButton*>().at(2), Qt::LeftButton); // 約15秒
    EXPECT_EQ(Form1->FRingSeconds, 15);
    EXPECT_TRUE(Form1->TrackBar1->isEnabled() && Form1->Label7->isEnabled() && Form1->Label8->isEnabled());
    EXPECT_FALSE(Form1->Label6->isEnabled());

    // "＋" steps on the press and previews on the release, with any button.
    QTest::mousePress(Form1->Label7, Qt::RightButton);
    EXPECT_EQ(Form1->Label8->text(), QStringLiteral("レベル1"));
    EXPECT_TRUE(Previews().empty());
    QTest::mouseRelease(Form1->Label7, Qt::RightButton);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(1)}));
    EXPECT_TRUE(Form1->Label6->isEnabled());

    // A key shows the new level at once and plays it once, when it is released.
    QTest::keyPress(Form1->TrackBar1, Qt::Key_Right);
    EXPECT_EQ(Form1->Label8->text(), QStringLiteral("レベル2"));
    EXPECT_TRUE(Previews().empty());
    QTest::keyRelease(Form1->TrackBar1, Qt::Key_Right);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(2)}));

    Form1->TrackBar1->SetPosition(9);
    QTest::mouseClick(Form1->Label7, Qt::LeftButton);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(10)}));
    EXPECT_FALSE(Form1->Label7->isEnabled());
    // After a label step the first tracking event of the next action plays nothing, even one that
    // moves nothing (a key at the end of the range); the release then plays as usual.
    QTest::keyPress(Form1->TrackBar1, Qt::Key_Right);
    EXPECT_TRUE(Previews().empty());
    QTest::keyRelease(Form1->TrackBar1, Qt::Key_Right);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(10)}));

    // "なし" takes the level back to 0 and disables the group; a ringing time comes back at level 0.
    QTest::mouseClick(Form1->RadioGroup2->findChildren<QAbstractButton*>().at(0), Qt::LeftButton);
    EXPECT_EQ(Form1->TrackBar1->Position(), 0);
    EXPECT_EQ(Form1->Label8->text(), QStringLiteral("レベル0"));
    EXPECT_FALSE(Form1->TrackBar1->isEnabled() || Form1->Label8->isEnabled() || Form1->Label7->isEnabled());
    QTest::mouseClick(Form1->RadioGroup2->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);
    EXPECT_EQ(Form1->TrackBar1->Position(), 0);
    EXPECT_EQ(Form1->FRingSeconds, 1);
    EXPECT_TRUE(Previews().empty());
}

TEST_F(InputsTest, ConfirmPreviewsTheAlarmAndKeepsTheMainWindowDisabledUntilItIsClosed) {
    MessageBoxScript::QueueAnswer(IDCANCEL);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->FPreviewNotifier, nullptr);
    EXPECT_TRUE(Form1->isEnabled());

    Form1->Memo1->setPlainText(QStringLiteral("確認"));
    MessageBoxScript::QueueAnswer(IDOK);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const auto shown = MessageBoxScript::TakeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].Text, Messages::ConfirmQuestion());
    TForm3* preview = Form1->FPreviewNotifier;
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(Form1->isEnabled());
    TickTimer::TickAllForTest(); // pops up at its next tick
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->Memo1->toPlainText(), QStringLiteral("確認"));
    EXPECT_FALSE(preview->Button1->isEnabled()); // no ringing: nothing to stop
    TickTimer::TickAllForTest();
    EXPECT_TRUE(preview->Button2->isEnabled());
    EXPECT_TRUE(Previews().empty());
    QTest::mouseClick(preview->Button2, Qt::LeftButton);
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_EQ(Form1->FPreviewNotifier, nullptr);
    EXPECT_FALSE(preview->isVisible());
    // The focus is back on 確認, where the preview was asked for.
    EXPECT_EQ(Form1->focusWidget(), Form1->Button1);
}

// The preview rings with the chosen ringing time and level at any hour: it has no alarm time it could be
// late for (it once showed as passed at its first ring, anywhere but in the first minute after midnight).
TEST_F(InputsTest, ThePreviewRingsTheChosenTimeAndLevelAtAnyHour) {
    SetClock(QDateTime(QDate(2027, 1, 4), QTime(14, 30)));
    QTest::mouseClick(Form1->RadioGroup2->findChildren<QAbstractButton*>().at(1), Qt::LeftButton); // 約1秒
    Form1->TrackBar1->SetPosition(5);
    Previews();
    MessageBoxScript::QueueAnswer(IDOK);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    TForm3* preview = Form1->FPreviewNotifier;
    ASSERT_NE(preview, nullptr);
    for (int tick = 0; tick < 4; ++tick) {
        Clock::AdvanceForTest(500);
        TickTimer::TickAllForTest();
    }
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(5)}));
    EXPECT_EQ(preview->Label1->text(), QStringLiteral("アラームが終了しました。"));
    QTest::mouseClick(preview->Button2, Qt::LeftButton);
    EXPECT_TRUE(Form1->isEnabled());
}

TEST_F(InputsTest, TabWalksTheWindowFromTopLeftToBottomRightAndLeavesTheTextBox) {
    const auto walk = [](int steps) {
        QList<QWidget*> visited{QApplication::focusWidget()};
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        return visited;
    };
    ASSERT_EQ(QApplication::focusWidget(), Form1->RadioGroup1->Buttons().at(0));
    EXPECT_TRUE(Form1->testAttribute(Qt::WA_KeyboardFocusChange)) << "no focus mark at the first showing";
    const QList<QWidget*> clock = walk(8);
    EXPECT_EQ(clock.mid(0, 6), (QList<QWidget*>{Form1->RadioGroup1->Buttons().at(0), Form1->Edit1, Form1->Edit2,
                                                Form1->ComboBox1, Form1->RadioGroup2->Buttons().at(0), Form1->Memo1}));
    EXPECT_TRUE(Form1->Memo1->toPlainText().isEmpty()) << "Tab was typed into the text";
    EXPECT_TRUE(clock.contains(Form1->Button1) || !Form1->Button1->isEnabled());

    // The timer mode and a ringing time: the selected items, the timer fields and the level in between.
    ChooseTimerMode();
    QTest::mouseClick(Form1->RadioGroup2->Buttons().at(2), Qt::LeftButton);
    Form1->RadioGroup1->setFocus(Qt::TabFocusReason);
    Type(Form1->Edit4, QStringLiteral("5"));
    Form1->RadioGroup1->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> timer = walk(7);
    EXPECT_EQ(timer, (QList<QWidget*>{Form1->RadioGroup1->Buttons().at(1), Form1->Edit3, Form1->Edit4,
                                      Form1->RadioGroup2->Buttons().at(2), Form1->TrackBar1, Form1->Memo1,
                                      Form1->Button1, Form1->Button2}));
    // Within a group the four arrow keys move the selection in item order, round from the ends.
    Form1->RadioGroup2->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key Key;
        int Selected;
    } arrows[] = {{Qt::Key_Right, 3}, {Qt::Key_Right, 0}, {Qt::Key_Up, 3},
                  {Qt::Key_Down, 0},  {Qt::Key_Down, 1},  {Qt::Key_Left, 0}};
    for (const auto& arrow : arrows) {
        QTest::keyClick(QApplication::focusWidget(), arrow.Key);
        EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), arrow.Selected);
        EXPECT_EQ(QApplication::focusWidget(), Form1->RadioGroup2->Buttons().at(arrow.Selected));
    }
    EXPECT_EQ(Form1->FRingSeconds, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Form1->FRingSeconds, 60);
}

// Enter presses the focused button, as Space does: here Confirm, whose question then shows.
TEST_F(InputsTest, EnterPressesTheFocusedButton) {
    Type(Form1->Edit1, QStringLiteral("9"));
    ASSERT_TRUE(ButtonsEnabled());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Form1->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Button1, key);
        const auto shown = MessageBoxScript::TakeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Text, Messages::ConfirmQuestion());
    }
    // The repeats of a held Enter press nothing.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Form1->Button1, &repeated);
    EXPECT_TRUE(MessageBoxScript::TakeShown().isEmpty());
}

TEST_F(InputsTest, OnlyMovingTheFocusToAnotherControlLeavesAField) {
    Type(Form1->Edit1, QStringLiteral("24"));
    Form1->L1->popup(Form1->mapToGlobal(QPoint(60, 0))); // the menu takes the keyboard for a while
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->L1->isVisible(); }));
    Form1->L1->close();
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(Form1->Edit1, &away);
    }
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("24"));
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    EXPECT_EQ(Form1->Edit1->text(), QString()); // above the range: removed when the field is left
}

TEST_F(InputsTest, TheWheelAndTheThumbPreviewLikeEveryOtherWayOfChangingTheLevel) {
    QTest::mouseClick(Form1->RadioGroup2->Buttons().at(2), Qt::LeftButton); // 約15秒
    TrackBar* bar = Form1->TrackBar1;
    Form1->TrackBar1->setFocus();
    const auto wheel = [bar](int steps) {
        const QPoint at = bar->rect().center();
        QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
    };
    // Up the wheel to level 1: the level's preview plays and "－" can be used again.
    wheel(1);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(1)}));
    EXPECT_TRUE(Form1->Label6->isEnabled());
    bar->SetPosition(9);
    Previews();
    wheel(1);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(10)}));
    EXPECT_FALSE(Form1->Label7->isEnabled()) << "＋ stays enabled at level 10";
    wheel(-10);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(Previews().empty()); // level 0 is silent
    EXPECT_FALSE(Form1->Label6->isEnabled()) << "－ stays enabled at level 0";

    // The thumb: nothing on the press; while dragged, every move that leaves the level as it is plays
    // it again; the release plays the level reached.
    for (int level = 1; level <= 5; ++level)
        QTest::keyClick(bar, Qt::Key_Right);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    const QPoint thumb =
        bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar).center();
    Previews();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    ASSERT_TRUE(bar->isSliderDown());
    EXPECT_TRUE(Previews().empty()) << "a press on the thumb played";
    QTest::mouseMove(bar, thumb + QPoint(1, 0));
    EXPECT_EQ(bar->Position(), 5);
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(5)}));
    QTest::mouseMove(bar, thumb + QPoint(bar->width() / 10 * 2, 0));
    EXPECT_GT(bar->Position(), 5);
    EXPECT_TRUE(Previews().empty()); // a move to a new level only shows it
    const int reached = bar->Position();
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(bar->width() / 10 * 2, 0));
    EXPECT_EQ(Previews(), std::vector<SoundRequest>({Preview(reached)}));
}

TEST_F(InputsTest, WhileConfirmAndExecuteCannotBeUsedTheirTooltipSaysWhatIsMissing) {
    const auto tips = [] {
        EXPECT_EQ(Form1->Button1->toolTip(), Form1->Button2->toolTip());
        return Form1->Button2->toolTip();
    };
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(tips().isEmpty());
    Type(Form1->Edit1, QString());
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(tips().contains(QStringLiteral("時"))) << tips().toStdString();
    Type(Form1->Edit1, QStringLiteral("7"));
    EXPECT_TRUE(tips().isEmpty());

    ChooseRepeat(3); // on a date: today at 07:00 has passed (the clock is at 10:20)
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(tips().contains(QStringLiteral("過ぎています"))) << tips().toStdString();

    ChooseTimerMode();
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(tips().contains(QStringLiteral("00分00秒"))) << tips().toStdString();
    Type(Form1->Edit4, QStringLiteral("75"));
    EXPECT_TRUE(tips().contains(QStringLiteral("59"))) << tips().toStdString();
    Type(Form1->Edit4, QStringLiteral("30"));
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(tips().isEmpty());
}

// After 実行 the inputs start again from 設定方法選択, which has the focus when the window comes back
// from the tray, however the fields were left.
TEST_F(InputsTest, ExecuteLeavesTheFocusOnTheSettingMethod) {
    Type(Form1->Edit1, QStringLiteral("9"));
    Type(Form1->Edit2, QStringLiteral("30"));
    Form1->Edit1->setFocus();
    MessageBoxScript::QueueAnswer(IDOK);
    TrayIcon::SetAvailableForTest(true);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    ASSERT_FALSE(Form1->isVisible());
    Form1->TrayIcon1Click();
    TrayIcon::SetAvailableForTest(std::nullopt);
    QApplication::setActiveWindow(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(QApplication::focusWidget(), Form1->RadioGroup1->Buttons().at(0))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}
