// Removing alarms: one (a closed notifier or a deleted list row), or all of them.
#include "forms/Unit1.h"

#include "forms/Messages.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/Exception.h"
#include "storage/AlarmListFile.h"
#include "storage/AlarmRow.h"
#include "storage/LogonShortcut.h"

namespace {

// Rewrites the list file; a failure is kept to be reported once the rest of the change is done,
// so the notifiers, the lines and the list rows never fall out of step.
void SaveAlarmListKeepingError(const QStringList& lines, QString& error) {
    try {
        SaveAlarmList(lines);
    } catch (const Exception& e) {
        error = e.Message();
    }
}

} // namespace

void TForm1::RemoveAlarm(int index) {
    if (index == -1) {
        std::exchange(FPreviewNotifier, nullptr)->Release();
        return;
    }
    FNotifiers[size_t(index)]->Release();
    for (int i = index + 1; i < FAlarmCount; ++i)
        FNotifiers[size_t(i)]->SetIndex(i - 1);
    FNotifiers.erase(FNotifiers.begin() + index);
    --FAlarmCount;

    StringGrid* grid = Form2->StringGrid1;
    QString saveError;
    if (IsStoredAlarmRow(grid->Cells(0, index + 1))) {
        int line = 0;
        for (int row = 1; row <= index; ++row)
            line += IsStoredAlarmRow(grid->Cells(0, row)) ? 1 : 0;
        FAlarmLines.removeAt(line);
        SaveAlarmListKeepingError(FAlarmLines, saveError);
        if (FAlarmLines.isEmpty())
            DeleteLogonShortcut();
    }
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
    if (!saveError.isEmpty())
        throw Exception(saveError);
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
    for (int i = 0; i < FAlarmCount; ++i) {
        AbortNotifier(i);
        FNotifiers[size_t(i)]->Release();
    }
    FAlarmCount = 0;
    FNotifiers.clear();
    StringGrid* grid = Form2->StringGrid1;
    grid->SetRowCount(2);
    grid->ClearRow(1);
    Form2->Button1->setEnabled(false);
    SetDeleteAllEnabled(false);
    FAlarmLines.clear();
    QString saveError;
    SaveAlarmListKeepingError(FAlarmLines, saveError);
    DeleteLogonShortcut();
    if (!saveError.isEmpty())
        throw Exception(saveError);
}
