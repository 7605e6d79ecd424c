#pragma once

#include "ui_ABOUT.h"

#include <QDialog>

// The About box: the program's picture, name, version and copyright.
class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);

public slots:
    void OKButtonClick();
};

extern TAboutBox* AboutBox;
