// The main window's menus, its tray icon and the ways it hides and ends.
#include "forms/Unit1.h"

#include "forms/ABOUT.h"
#include "forms/LogonResume.h"
#include "forms/MenuImages.h"
#include "forms/Messages.h"
#include "forms/Unit2.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "platform/desktop/TrayIcon.h"
#include "platform/desktop/WindowFront.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ContextMenu.h"
#include "platform/widgets/DocumentOpener.h"
#include "storage/WorkFiles.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

void TForm1::SetUpMenus() {
    X1->setIcon(MenuImageIcon(miExit));
    S1->setIcon(MenuImageIcon(miList));
    M1->setIcon(MenuImageIcon(miManual));
    F2->setIcon(MenuImageIcon(miWeb));
    P1->setIcon(MenuImageIcon(miWeb));
    A1->setIcon(MenuImageIcon(miAbout));
    SetDeleteAllEnabled(false);
    connect(Button1, &QPushButton::clicked, this, ShowingErrors(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ShowingErrors(this, [this] { Button2Click(); }));
    connect(X1, &QAction::triggered, this, &TForm1::X1Click);
    connect(S1, &QAction::triggered, this, &TForm1::S1Click);
    connect(D1, &QAction::triggered, this, ShowingErrors(this, [this] { D1Click(); }));
    connect(A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(M1, &QAction::triggered, this, ShowingErrors(this, [this] { M1Click(); }));
    connect(F2, &QAction::triggered, this, ShowingErrors(this, [this] { F2Click(F2); }));
    connect(P1, &QAction::triggered, this, ShowingErrors(this, [this] { F2Click(P1); }));

    PopupMenu1 = new QMenu(this);
    N4 = PopupMenu1->addAction(QStringLiteral("メインウインドウの表示"));
    N5 = PopupMenu1->addAction(QStringLiteral("アプリケーションの終了"));
    connect(N4, &QAction::triggered, this, &TForm1::TrayIcon1Click);
    connect(N5, &QAction::triggered, this, &TForm1::X1Click);
    TrayIcon1 = new TrayIcon(this);
    TrayIcon1->SetPopupMenu(PopupMenu1);
    connect(TrayIcon1, &TrayIcon::Click, this, &TForm1::TrayIcon1Click);
    connect(TrayIcon1, &TrayIcon::Appeared, this, &TForm1::TrayAppeared);
    FTrayWait = new QTimer(this);
    FTrayWait->setSingleShot(true);
    FTrayWait->setInterval(kTrayWaitMs);
    connect(FTrayWait, &QTimer::timeout, this, &TForm1::TrayWaitOver);

    PopupMenu2 = new QMenu(this);
    // "キャンセル&": the trailing "&" marks no key and is not drawn; Qt would hand it to a screen reader,
    // which said 「キャンセル&」.
    N3 = PopupMenu2->addAction(QStringLiteral("キャンセル"));
    for (QWidget* target : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(DateTimePicker1)})
        OfferContextMenu(target, PopupMenu2);
}

void TForm1::SetDeleteAllEnabled(bool enabled) {
    D1->setIcon(MenuImageIcon(enabled ? miDeleteEnabled : miDeleteDisabled));
    D1->setEnabled(enabled);
}

// Into the notification area. Where the desktop has no tray the window is minimised instead, so it
// can always be found again; at a logon start it first waits hidden for a while, as the panel starts
// beside the program and may come later. The icon is still asked for: a tray that comes up takes the
// window.
void TForm1::HideToTray(bool waitForTray) {
    FFocusWhenHidden = focusWidget();
    TrayIcon1->SetVisible(true);
    if (TrayIcon1->Available()) {
        hide();
    } else if (waitForTray) {
        hide();
        FTrayWait->start();
    } else {
        showMinimized();
    }
}

void TForm1::TrayWaitOver() {
    if (!isVisible() && TrayIcon1->Visible())
        showMinimized();
}

// A tray came up: a window minimised for want of one goes into it, as it would have gone at first.
void TForm1::TrayAppeared() {
    FTrayWait->stop();
    if (TrayIcon1->Visible() && isVisible() && isMinimized())
        hide();
}

// The window manager minimised the window (its button, a shortcut, anything): into the tray instead,
// with a word on where it went. Without a tray it stays minimised, where it can be found, until one
// comes up.
void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (!isMinimized()) {
        // Back on screen from the taskbar: nothing is left in a tray to bring it back.
        if (isVisible())
            TrayIcon1->SetVisible(false);
        return;
    }
    if (!TrayIcon1->Available()) {
        TrayIcon1->SetVisible(true);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isMinimized())
                return;
            // Hidden as it is; showing it again from the tray restores it (un-minimising a hidden
            // window here would map it again under X11).
            FFocusWhenHidden = focusWidget();
            hide();
            TrayIcon1->SetVisible(true);
            ShowMessageBox(nullptr, Messages::HiddenToTray(), MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_USERACTION);
        },
        Qt::QueuedConnection);
}

// The focus comes back where it was when the window went into the tray (after Execute, 設定方法選択).
// The window manager's activation of the window that a closed question left (it may arrive after the
// window was hidden) must not decide it: Qt then gave it to the first field.
void TForm1::TrayIcon1Click() {
    TrayIcon1->SetVisible(false);
    ShowInFront(this, [this] {
        if (FFocusWhenHidden && FFocusWhenHidden->isEnabled())
            FFocusWhenHidden->setFocus(Qt::OtherFocusReason);
    });
}

// The program's own ends (Exit, the error paths, a resume with nothing to resume) ask nothing.
void TForm1::CloseByProgram() {
    FClosingByProgram = true;
    close();
}

// A required file is missing: the error box, then the program ends.
void TForm1::EndWithError() {
    ShowMessageBox(this, Messages::Ending(), Messages::kErrorStyle);
    CloseByProgram();
}

void TForm1::AbortAllNotifiers() {
    for (int i = 0; i < FAlarmCount(); ++i)
        AbortNotifier(i);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!FClosingByProgram) {
        // A disabled window takes no close request: while the Confirm preview is open, the question
        // would hide under it and block its close button.
        if (!isEnabled()) {
            event->ignore();
            return;
        }
        // The user's close (the title bar, Alt+F4, the window manager's menu) asks first.
        if (ShowMessageBox(this, Messages::CloseQuestion(), Messages::kQuestionStyle) != IDOK) {
            event->ignore();
            return;
        }
        AbortAllNotifiers();
    }
    event->accept();
    // A resume still under way shows no further window and makes no tray icon.
    if (FResume)
        FResume->Stop();
    // Closing the main window, and only that, ends the program. quit() would first ask every other
    // window to close and give up if one refuses, as an alarm window on screen does; exit() ends the
    // event loops without asking.
    QCoreApplication::exit(0);
}

void TForm1::X1Click() {
    AbortAllNotifiers();
    CloseByProgram();
}

void TForm1::S1Click() {
    ShowInFront(Form2);
}

void TForm1::A1Click() {
    ShowInFront(AboutBox);
}

void TForm1::M1Click() {
    if (!QFile::exists(WorkFiles::UserManual())) {
        EndWithError();
        return;
    }
    OpenPage(QUrl::fromLocalFile(QFileInfo(WorkFiles::UserManual()).absoluteFilePath()));
}

// Without a browser or viewer the page would open nothing and say nothing.
void TForm1::OpenPage(const QUrl& url) {
    OpenDocument(url, [self = QPointer<TForm1>(this), url] {
        if (self)
            ShowMessageBox(self, Messages::CannotOpen(url.isLocalFile() ? url.toLocalFile() : url.toString()),
                           MB_OK | MB_ICONINFORMATION);
    });
}

// Line 1 of url.dat for F2, line 2 for P1, read anew at every click: a web address opens in the
// browser, anything else is a file of the program folder.
void TForm1::F2Click(QAction* sender) {
    if (!QFile::exists(WorkFiles::Links())) {
        EndWithError();
        return;
    }
    // Two addresses: a file far longer than any is refused before it takes the machine's memory.
    constexpr qint64 kMaxLinksBytes = 64 * 1024;
    const QStringList lines = ReadTextFileLinesAnyEncoding(WorkFiles::Links(), kMaxLinksBytes);
    const int line = sender == F2 ? 0 : 1;
    if (line >= lines.size())
        throw Exception(Messages::MissingLink(WorkFiles::Links(), line + 1));
    // Handed on to the desktop's opener as one argument, which must name something.
    if (lines[line].trimmed().isEmpty() || lines[line].contains(QChar(0)))
        throw Exception(Messages::UnusableLink(WorkFiles::Links(), line + 1));
    const QUrl url(lines[line]);
    OpenPage(url.scheme().size() > 1 ? url : QUrl::fromLocalFile(QFileInfo(lines[line]).absoluteFilePath()));
}
