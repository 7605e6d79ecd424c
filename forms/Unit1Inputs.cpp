// The start-time inputs: hour and minute with the repeat choice and the date, or the timer's minutes
// and seconds. They keep FAlarmKind, FAlarmDateTime and the enabled state of Confirm and Execute
// current; the orders of the steps below are part of the behaviour.
#include "forms/Unit1.h"

#include "platform/Integer.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ReaderAnnouncements.h"

#include <QLabel>
#include <QLineEdit>

void TForm1::SetUpInputs() {
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4})
        // A Japanese input method never composes in the number fields.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
    DateTimePicker1->setAttribute(Qt::WA_InputMethodEnabled, false);
    // A screen reader names a combo box after its label, not after the name set on it: the repeat choice
    // gets a label of its own, not shown (the window has no room for one, and needs none to be seen).
    auto* repeatLabel = new QLabel(ComboBox1->accessibleName(), ComboBox1->parentWidget());
    repeatLabel->setBuddy(ComboBox1);
    repeatLabel->hide();
    TellComboBoxChanges(ComboBox1);
    // The fields' handlers read their numbers with StrToInt, which throws on a text that is none (one
    // pasted in): through ShowingErrors, as every handler that may throw, the box says so and the
    // program goes on.
    for (QLineEdit* clock : {Edit1, Edit2})
        connect(clock, &QLineEdit::textChanged, this, ShowingErrors(this, [this] { Edit1Change(); }));
    for (QLineEdit* timer : {Edit3, Edit4})
        connect(timer, &QLineEdit::textChanged, this, ShowingErrors(this, [this] { Edit3Change(); }));
    for (UpDown* upDown : {UpDown1, UpDown2, UpDown3, UpDown4}) {
        connect(upDown, &UpDown::Exit, this, ShowingErrors(this, [this, upDown] { Edit1Exit(upDown); }));
        connect(upDown, &UpDown::ChangingEx, this, [this, upDown](bool& allowChange, int, UpDown::Direction) {
            ShowingErrors(this, [&] { UpDown1ChangingEx(upDown, allowChange); })();
        });
        connect(upDown, &UpDown::Click, this, ShowingErrors(this, [this, upDown] { UpDown1Click(upDown); }));
    }
    connect(RadioGroup1, &RadioGroup::Click, this, ShowingErrors(this, [this] { RadioGroup1Click(); }));
    // Raised by the user's selection only, not when the program sets the index.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { ShowingErrors(this, [this, index] { ComboBox1Change(index); })(); });
    for (auto signal : {&DateTimePicker::Enter, &DateTimePicker::Change})
        connect(DateTimePicker1, signal, this, ShowingErrors(this, [this] { DateTimePicker1Enter(); }));
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
}

// While the two commands cannot be used, their tooltip says what is missing.
namespace {

const QString kClockMissing = QStringLiteral("時（00から23）と分（00から59）を入力してください。");
const QString kTimerZero = QStringLiteral("タイマに00分00秒は設定できません。");

} // namespace

void TForm1::SetButtonsEnabled(bool enabled, const QString& missing) {
    for (QPushButton* button : {Button1, Button2}) {
        button->setEnabled(enabled);
        button->setToolTip(enabled ? QString() : missing);
    }
}

// The hour and the minute are both there and in range; a pasted text that is no number throws.
bool TForm1::ClockFieldsValid() {
    return !Edit1->text().isEmpty() && !Edit2->text().isEmpty() && StrToInt(Edit1->text()) <= UpDown1->Max() &&
           StrToInt(Edit2->text()) <= UpDown2->Max();
}

void TForm1::Edit1Change() {
    if (!ClockFieldsValid()) {
        SetButtonsEnabled(false, kClockMissing);
        return;
    }
    if (FAlarmKind == akOnce || FAlarmKind == akDaily || FAlarmKind == akWeekdays) {
        FAlarmDateTime = EncodeTime(StrToInt(Edit1->text()), StrToInt(Edit2->text()), 0, 0);
        SetButtonsEnabled(true);
        return;
    }
    CheckDate();
}

void TForm1::DateTimePicker1Enter() {
    if (!ClockFieldsValid()) {
        SetButtonsEnabled(false, kClockMissing);
        return;
    }
    CheckDate();
}

// The picked date at the fields' time; a time in the current minute still counts.
void TForm1::CheckDate() {
    FAlarmDateTime = FromQDateTime(QDateTime(DateTimePicker1->date(), QTime(0, 0))) +
                     EncodeTime(StrToInt(Edit1->text()), StrToInt(Edit2->text()), 0, 0);
    SetButtonsEnabled(FAlarmDateTime >= StartOfMinute(Now()), QStringLiteral("設定した日時は既に過ぎています。"));
}

void TForm1::Edit3Change() {
    if (RadioGroup1->ItemIndex() == 0)
        return;
    if (Edit3->text().isEmpty() || Edit4->text().isEmpty()) {
        SetButtonsEnabled(false, QStringLiteral("タイマの分と秒を入力してください。"));
        return;
    }
    if (StrToInt(Edit4->text()) > UpDown4->Max()) {
        SetButtonsEnabled(false, QStringLiteral("秒は00から59までで入力してください。"));
        return;
    }
    if (StrToInt(Edit3->text()) == UpDown3->Min() && StrToInt(Edit4->text()) == UpDown4->Min()) {
        SetButtonsEnabled(false, kTimerZero);
        return;
    }
    const int minutes = StrToInt(Edit3->text()), seconds = StrToInt(Edit4->text());
    // 60 minutes and more are held as one hour and the minutes above 60.
    FAlarmDateTime = minutes <= 59 ? EncodeTime(0, minutes, seconds, 0) : EncodeTime(1, minutes - 60, seconds, 0);
    SetButtonsEnabled(true);
}

void TForm1::Edit1Exit(UpDown* upDown) {
    QLineEdit* field = upDown->Associate();
    if (field->text().isEmpty()) {
        upDown->SetPosition(upDown->Min());
    } else if (StrToInt(field->text()) > upDown->Max()) {
        // Never clamped: a value above the range is removed.
        field->clear();
        upDown->SetPosition(upDown->Min());
    } else {
        field->setText(TwoDigits(upDown->Position()));
    }
}

void TForm1::UpDown1ChangingEx(UpDown* upDown, bool& allowChange) {
    QLineEdit* field = upDown->Associate();
    field->setFocus();
    if (field->text().isEmpty() || StrToInt(field->text()) > upDown->Max()) {
        allowChange = false;
        field->setText(TwoDigits(upDown->Min()));
        upDown->SetPosition(upDown->Min());
        return;
    }
    allowChange = true;
}

void TForm1::UpDown1Click(UpDown* upDown) {
    upDown->Associate()->setText(TwoDigits(upDown->Position()));
}

// Each field and its arrows take the new mode's state; "00" is written before the position is set,
// so the position change does nothing (and the changing rule never moves the focus).
void TForm1::SetNumberInput(UpDown* upDown, QLabel* label, bool enabled) {
    upDown->Associate()->setEnabled(enabled);
    upDown->Associate()->setText(TwoDigits(upDown->Min()));
    upDown->setEnabled(enabled);
    upDown->SetPosition(upDown->Min());
    label->setEnabled(enabled);
}

void TForm1::RadioGroup1Click() {
    const bool timer = RadioGroup1->ItemIndex() == 1;
    SetNumberInput(UpDown1, Label1, !timer);
    SetNumberInput(UpDown2, Label2, !timer);
    ComboBox1->setEnabled(!timer);
    ComboBox1->setCurrentIndex(0);
    ShowRepeatChoice();
    SetNumberInput(UpDown3, Label3, timer);
    SetNumberInput(UpDown4, Label4, timer);
    Label5->setEnabled(timer);
    if (timer) {
        FAlarmKind = akTimer;
        SetButtonsEnabled(false, kTimerZero);
    } else {
        FAlarmKind = akOnce;
        FAlarmDateTime = 0;
        SetButtonsEnabled(true);
    }
}

// ComboBox1 in its place, the date picker under it with the current date, disabled.
void TForm1::ShowRepeatChoice() {
    ComboBox1->show();
    DateTimePicker1->SetDateTime(ToQDateTime(Now()));
    DateTimePicker1->setEnabled(false);
    DateTimePicker1->hide();
}

void TForm1::ComboBox1Change(int index) {
    FAlarmKind = index;
    if (index != akOnDate)
        return;
    DateTimePicker1->SetDateTime(ToQDateTime(Now()));
    DateTimePicker1->setEnabled(true);
    DateTimePicker1->SetMinDate(ToQDateTime(Now()).date());
    DateTimePicker1->show();
    DateTimePicker1->setFocus();
    // The focus runs the date check only in an active window; it is idempotent, so run it here too.
    DateTimePicker1Enter();
    ComboBox1->hide();
}

void TForm1::N3Click() {
    FAlarmKind = akOnce;
    ComboBox1->setCurrentIndex(0);
    ShowRepeatChoice();
    ComboBox1->setFocus();
    DateTimePicker1->SetMinDate(ToQDateTime(Now()).date());
    Edit1Change();
}
