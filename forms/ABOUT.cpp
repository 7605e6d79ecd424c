#include "forms/ABOUT.h"

#include "forms/MenuImages.h"
#include "platform/desktop/OwnTitleBar.h"
#include "platform/desktop/ScreenCentre.h"
#include "platform/widgets/WindowRole.h"
#include "resources/Version.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(304, 218);
    // Its own title bar (where the window manager's would offer buttons it does not have) makes it
    // taller: centred once it has its whole height (centred before, it sat 14 px low).
    UseOwnTitleBarWhereNeeded(this);
    CentreOnScreenWhenShown(this);
    ProgramIcon->setPixmap(ApplicationIcon().pixmap(ProgramIcon->size(), devicePixelRatioF()));
    Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kProductVersion));
    Copyright->setText(QString::fromUtf16(kLegalCopyright));
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    // Read whole as it opens, as a message box is: as a plain dialog a screen reader said only the
    // copyright line, not the title, the name or the version.
    SetAccessibleRole(this, QAccessible::AlertMessage);
}

void TAboutBox::OKButtonClick() {
    close();
}
