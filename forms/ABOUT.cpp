#include "forms/ABOUT.h"

#include "forms/MenuImages.h"
#include "platform/desktop/OwnTitleBar.h"
#include "resources/Version.h"

#include <QScreen>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(304, 218);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    ProgramIcon->setPixmap(ApplicationIcon().pixmap(ProgramIcon->size(), devicePixelRatioF()));
    Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProductVersion));
    Copyright->setText(QString::fromUtf16(kLegalCopyright));
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    UseOwnTitleBarWhereNeeded(this);
}

void TAboutBox::OKButtonClick() {
    close();
}
