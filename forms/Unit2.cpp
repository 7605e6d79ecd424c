#include "forms/Unit2.h"

#include "forms/Unit1.h"
#include "platform/DelimitedText.h"
#include "platform/TextFile.h"
#include "storage/AlarmRow.h"

#include <QScreen>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(824, 314);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    StringGrid1->SetColumns(AlarmColumnTitles(), {180, 168, 72, 84, 264});
    const QStringList lines = SplitTextLines(Form1->GetAlarmListText());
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

void TForm2::Button2Click() {
    close(); // the dialog's close goes through reject()
}

void TForm2::reject() {
    StringGrid1->SetRow(1);
    QDialog::reject();
}
