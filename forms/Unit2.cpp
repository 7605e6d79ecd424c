#include "forms/Unit2.h"

#include "forms/Messages.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "platform/DelimitedText.h"
#include "platform/desktop/OwnTitleBar.h"
#include "platform/desktop/ScreenCentre.h"
#include "platform/widgets/Application.h"
#include "storage/AlarmRow.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(824, 314);
    UseOwnTitleBarWhereNeeded(this);
    CentreOnScreenWhenShown(this);
    connect(Button1, &QPushButton::clicked, this, ShowingErrors(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    StringGrid1->SetColumns(AlarmColumnTitles(), {180, 168, 72, 84, 264});
    const QStringList& lines = Form1->FAlarmLines;
    for (int line = 0; line < lines.size(); ++line) {
        if (line == 0)
            Button1->setEnabled(true);
        else
            StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
        const AlarmRowCells cells = AlarmRowFromLine(SplitDelimitedText(lines[line]));
        for (int column = 0; column < cells.size(); ++column)
            StringGrid1->SetCells(column, line + 1, cells[column]);
    }
    StringGrid1->SetRow(1);
}

// The selected row as text, to tell whether it still shows the same alarm after the question. A timer's
// duration counts, not its countdown, which changes every half second.
QString TForm2::SelectedRowText() const {
    const int row = StringGrid1->Row();
    QString text;
    for (int column = 0; column < StringGrid1->columnCount(); ++column) {
        QString cell = StringGrid1->Cells(column, row);
        if (column == 1 && StringGrid1->Cells(0, row).isEmpty())
            cell = cell.left(6);
        text += cell + QStringLiteral("\r\n");
    }
    return text;
}

void TForm2::Button1Click() {
    // Alarms may ring, count down and go away while the question is open, moving rows under the selection.
    const QString before = SelectedRowText();
    if (ShowMessageBox(this, Messages::DeleteRowQuestion(), Messages::kQuestionStyle) != IDOK)
        return;
    if (SelectedRowText() != before) {
        ShowMessageBox(this, Messages::RowAlreadyDeleted(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int index = StringGrid1->Row() - 1;
    TForm3* notifier = Form1->FNotifiers[size_t(index)];
    const bool running = notifier->Timer1->Enabled();
    Form1->AbortNotifier(index);
    try {
        Form1->RemoveAlarm(index);
    } catch (...) {
        // The file still holds the alarm, so it stays, and goes on as it was.
        notifier->UndoAbort(running);
        throw;
    }
}

void TForm2::Button2Click() {
    close(); // the dialog's close goes through reject()
}

void TForm2::reject() {
    StringGrid1->SetRow(1);
    QDialog::reject();
}
