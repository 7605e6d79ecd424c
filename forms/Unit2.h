#pragma once

#include "ui_Unit2.h"

#include <QDialog>

// The alarm list window: one row per alarm of this run, below a header row.
class TForm2 : public QDialog, public Ui::TForm2 {
    Q_OBJECT
public:
    // Builds the rows of the stored alarms from the main window's lines; Form1 must exist.
    explicit TForm2(QWidget* owner = nullptr);

public slots:
    void Button1Click();
    void Button2Click();

private:
    QString SelectedRowText() const;

protected:
    // Every way of closing the window (the close button, Esc, the window manager) ends here:
    // row 1 is selected again, then the window hides.
    void reject() override;
};

extern TForm2* Form2;
