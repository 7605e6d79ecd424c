// Removing alarms: one (a closed notifier or a deleted list row), or all of them.
#include "forms/Unit1.h"

#include "forms/Messages.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "storage/AlarmListFile.h"
#include "storage/LogonShortcut.h"

#include <algorithm>

// The file is rewritten first: when it cannot be (a full disk), the error leaves here before anything
// else changed, so the alarm the file still holds also stays in the program, its row and its window,
// instead of coming back unasked at the next login.
void TForm1::RemoveAlarm(int index) {
    if (index == -1) {
        std::exchange(FPreviewNotifier, nullptr)->Release();
        return;
    }
    if (const int line = StoredLineOf(index); line >= 0) {
        QStringList remaining = FAlarmLines;
        remaining.removeAt(line);
        SaveAlarmList(remaining);
        FAlarmLines = remaining;
        if (FAlarmLines.isEmpty())
            DeleteLogonShortcut();
    }

    FNotifiers[size_t(index)]->Release();
    for (int i = index + 1; i < FAlarmCount(); ++i)
        FNotifiers[size_t(i)]->SetIndex(i - 1);
    FNotifiers.erase(FNotifiers.begin() + index);

    StringGrid* grid = Form2->StringGrid1;
    const int rowCount = grid->RowCount();
    for (int row = index + 1; row <= rowCount - 2; ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->SetCells(column, row, grid->Cells(column, row + 1));
    if (rowCount > 2) {
        grid->SetRowCount(rowCount - 1);
    } else {
        grid->ClearRow(1);
        Form2->Button1->setEnabled(false);
        SetDeleteAllEnabled(false);
    }
}

int TForm1::StoredLineOf(int index) const {
    if (!FNotifiers[size_t(index)]->IsStored())
        return -1;
    return int(std::count_if(FNotifiers.begin(), FNotifiers.begin() + index,
                             [](const TForm3* notifier) { return notifier->IsStored(); }));
}

void TForm1::AbortNotifier(int index) {
    TForm3* notifier = FNotifiers[size_t(index)];
    notifier->Timer1->SetEnabled(false);
    if (notifier->GetKind() == akDaily || notifier->GetKind() == akWeekdays)
        notifier->RequestAbort();
}

void TForm1::D1Click() {
    if (ShowMessageBox(this, Messages::DeleteAllQuestion(), Messages::kQuestionStyle) != IDOK)
        return;
    // The emptied file first: when it cannot be written, every alarm stays as the file keeps it.
    SaveAlarmList({});
    FAlarmLines.clear();
    for (int i = 0; i < FAlarmCount(); ++i) {
        AbortNotifier(i);
        FNotifiers[size_t(i)]->Release();
    }
    FNotifiers.clear();
    StringGrid* grid = Form2->StringGrid1;
    grid->SetRowCount(2);
    grid->ClearRow(1);
    Form2->Button1->setEnabled(false);
    SetDeleteAllEnabled(false);
    DeleteLogonShortcut();
}
