// The main window's two commands: Confirm (a preview of the alarm) and Execute (the alarm itself).
#include "forms/Unit1.h"

#include "forms/Messages.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/Exception.h"
#include "storage/AlarmLine.h"
#include "storage/AlarmListFile.h"
#include "storage/AlarmRow.h"
#include "storage/LogonShortcut.h"
#include "storage/WorkFiles.h"

#include <QFile>

// The notification text with the CR LF line breaks the stored line, the row and the window expect.
QString TForm1::MemoText() const {
    return Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

SoundSource TForm1::LevelSound() const {
    const int level = TrackBar1->Position();
    return level == 0 ? SoundSource() : FSounds.Sources[level];
}

void TForm1::Button1Click() {
    FPreviewNotifier = new TForm3();
    FPreviewNotifier->SetupRinging(FSounds.UseBuiltInSounds, FRingSeconds, MemoText(), LevelSound());
    if (ShowMessageBox(this, Messages::ConfirmQuestion(), Messages::kQuestionStyle) == IDOK) {
        // Pops up at its next tick; its close button enables the main window again.
        FPreviewNotifier->Arm();
        setEnabled(false);
    } else {
        std::exchange(FPreviewNotifier, nullptr)->Release();
    }
}

void TForm1::Button2Click() {
    auto* notifier = new TForm3();
    FNotifiers.push_back(notifier);
    const int index = FAlarmCount() - 1;
    const QString text = MemoText();
    const int level = TrackBar1->Position();
    if (FAlarmKind >= akTimer)
        notifier->SetupTimerAlarm(index, FSounds.UseBuiltInSounds, text, LevelSound(), FRingSeconds, FAlarmDateTime);
    else
        notifier->SetupAlarm(index, FAlarmKind, text, LevelSound(), FRingSeconds, FSounds.UseBuiltInSounds,
                             FAlarmDateTime);
    SetDeleteAllEnabled(true);
    StringGrid* grid = Form2->StringGrid1;
    if (FAlarmCount() >= 2)
        grid->SetRowCount(grid->RowCount() + 1);
    const AlarmRowCells cells = FormatAlarmRow(FAlarmKind, FAlarmDateTime, FRingSeconds, level, text);
    for (int column = 0; column < cells.size(); ++column)
        grid->SetCells(column, FAlarmCount(), cells[column]);

    const bool stored = IsStoredKind(FAlarmKind);
    if (stored) {
        FAlarmLines << FormatAlarmLine(FAlarmKind, FAlarmDateTime, FRingSeconds, level, text);
        try {
            SaveAlarmList(FAlarmLines);
        } catch (const Exception&) {
            // An alarm that cannot be stored is not made at all: everything above is taken back. The
            // file was not replaced, so it already holds the lines without the new one.
            TakeBackNewAlarm(stored, false);
            throw;
        }
        if (!QFile::exists(WorkFiles::LogonStarter())) {
            EndWithError();
            return;
        }
        CreateLogonShortcut();
    }

    Form2->Button1->setEnabled(false);
    if (ShowMessageBox(this, Messages::ExecuteQuestion(), Messages::kQuestionStyle) != IDOK) {
        TakeBackNewAlarm(stored, true);
        return;
    }
    // Alarms may have been removed during the question: the new one is always the last.
    TForm3* added = FNotifiers.back();
    if (added->GetKind() == akTimer)
        added->SetTimerStart(Now());
    added->Arm();
    ResetInputs();
    HideToTray();
    Form2->Button1->setEnabled(true);
}

// Undoes what Execute did for the newest alarm, which is always the last one; rewriteFile when its
// line had reached the file.
void TForm1::TakeBackNewAlarm(bool stored, bool rewriteFile) {
    FNotifiers.back()->Release();
    FNotifiers.pop_back();
    StringGrid* grid = Form2->StringGrid1;
    if (FAlarmCount() == 0) {
        SetDeleteAllEnabled(false);
        grid->ClearRow(1);
        Form2->Button1->setEnabled(false);
    } else {
        grid->SetRowCount(grid->RowCount() - 1);
        Form2->Button1->setEnabled(true);
    }
    if (!stored)
        return;
    FAlarmLines.removeLast();
    // The entry goes only once the file no longer holds a stored alarm: a failed rewrite leaves the
    // file, the lines and the entry in step.
    if (rewriteFile)
        SaveAlarmList(FAlarmLines);
    if (FAlarmLines.isEmpty())
        DeleteLogonShortcut();
}

// The inputs as at start: clock mode, "今回のみ通知する", 00:00, no ringing, level 0, no text. Each
// setting runs its control's handlers on the way, as any change does.
void TForm1::ResetInputs() {
    FAlarmKind = akOnce;
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->setFocus(Qt::TabFocusReason);
    SetNumberInput(UpDown1, Label1, true);
    SetNumberInput(UpDown2, Label2, true);
    ComboBox1->setEnabled(true);
    ComboBox1->setCurrentIndex(0);
    ShowRepeatChoice();
    SetNumberInput(UpDown3, Label3, false);
    SetNumberInput(UpDown4, Label4, false);
    Label5->setEnabled(false);
    FRingSeconds = 0;
    RadioGroup2->SetItemIndex(0);
    SetNoRinging();
    Memo1->clear();
}
