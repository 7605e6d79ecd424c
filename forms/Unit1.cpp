#include "forms/Unit1.h"

#include "forms/ABOUT.h"
#include "forms/MenuImages.h"
#include "forms/Unit2.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/SoundChannel.h"
#include "platform/widgets/TrayIcon.h"
#include "platform/widgets/WindowFront.h"
#include "storage/AlarmListFile.h"
#include "storage/LogonShortcut.h"
#include "storage/LogonStart.h"
#include "storage/WorkFiles.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QScreen>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : QMainWindow(owner) {
    setupUi(this);
    SetUpWindow();
    SetUpMenus();

    if (!QDir::setCurrent(ProgramFolder()))
        RaiseFatalStartupError();
    FResumeAtLogon = CheckLogonStart();
    SetupSounds(FSounds);

    FAlarmCount = 0;
    FAlarmLines.clear();
    if (!QFile::exists(WorkFiles::AlarmList()))
        RaiseFatalStartupError();
    LoadAlarmList(FAlarmLines);
    RestoreStoredAlarms();

    if (!FAlarmLines.isEmpty()) {
        SetDeleteAllEnabled(true);
        if (!QFile::exists(WorkFiles::LogonStarter()))
            RaiseFatalStartupError();
        CreateLogonShortcut();
    } else {
        DeleteLogonShortcut();
    }

    FAlarmKind = akOnce;
    FFirstShowDone = false;
    FRingSeconds = 0;
    FAlarmDateTime = 0;
}

TForm1::~TForm1() {
    // A sound of the pack may still be playing from FSounds, which goes away with this window.
    SoundChannel::Instance().Stop();
}

void TForm1::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    centralWidget()->setFixedSize(708, 330);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    UpDown1->SetAssociate(Edit1);
    UpDown2->SetAssociate(Edit2);
    UpDown3->SetAssociate(Edit3);
    UpDown4->SetAssociate(Edit4);
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->SetItemIndex(0);
    DateTimePicker1->hide();
    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::SetUpMenus() {
    X1->setIcon(MenuImageIcon(miExit));
    S1->setIcon(MenuImageIcon(miList));
    M1->setIcon(MenuImageIcon(miManual));
    F2->setIcon(MenuImageIcon(miWeb));
    P1->setIcon(MenuImageIcon(miWeb));
    A1->setIcon(MenuImageIcon(miAbout));
    SetDeleteAllEnabled(false);
    connect(X1, &QAction::triggered, this, &TForm1::X1Click);
    connect(S1, &QAction::triggered, this, &TForm1::S1Click);
    connect(A1, &QAction::triggered, this, &TForm1::A1Click);

    PopupMenu1 = new QMenu(this);
    N4 = PopupMenu1->addAction(QStringLiteral("メインウインドウの表示"));
    N5 = PopupMenu1->addAction(QStringLiteral("アプリケーションの終了"));
    connect(N5, &QAction::triggered, this, &TForm1::X1Click);
    TrayIcon1 = new TrayIcon(this);
    TrayIcon1->SetPopupMenu(PopupMenu1);

    PopupMenu2 = new QMenu(this);
    N3 = PopupMenu2->addAction(QStringLiteral("キャンセル&"));
    for (QWidget* target : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(DateTimePicker1)}) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, target](const QPoint& at) { PopupMenu2->popup(target->mapToGlobal(at)); });
    }
}

void TForm1::SetDeleteAllEnabled(bool enabled) {
    D1->setIcon(MenuImageIcon(enabled ? miDeleteEnabled : miDeleteDisabled));
    D1->setEnabled(enabled);
}

void TForm1::RestoreStoredAlarms() {
    if (FAlarmLines.isEmpty())
        return;
    // Every kept line is one alarm of this run, at the same position as its line.
    const std::vector<StoredAlarm> alarms = ReadStoredAlarms(FAlarmLines, StartOfMinute(Now()));
    FAlarmCount = static_cast<int>(alarms.size());
    SaveAlarmList(FAlarmLines);
}

QString TForm1::GetAlarmListText() const {
    QString text;
    for (const QString& line : FAlarmLines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow() {
    if (FFirstShowDone)
        return;
    FFirstShowDone = true;
    // The inputs start in their initial state: every field shows its position as two digits.
    for (UpDown* upDown : {UpDown1, UpDown2, UpDown3, UpDown4})
        upDown->Associate()->setText(QStringLiteral("%1").arg(upDown->Position(), 2, 10, QLatin1Char('0')));
    RadioGroup1->setFocus();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the main window, and only that, ends the program.
    QCoreApplication::quit();
}

void TForm1::X1Click() {
    close();
}

void TForm1::S1Click() {
    ShowInFront(Form2);
}

void TForm1::A1Click() {
    ShowInFront(AboutBox);
}
