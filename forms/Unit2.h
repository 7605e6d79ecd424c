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
    void Button2Click();
};

extern TForm2* Form2;
