// The main window's start-up: construction, the restore of the stored alarms, the first showing,
// the resume after a logon start, and destruction.
#include "forms/Unit1.h"

#include "forms/LogonResume.h"
#include "forms/Unit3.h"
#include "platform/Exception.h"
#include "platform/Integer.h"
#include "platform/ProgramFolder.h"
#include "platform/SoundChannel.h"
#include "platform/TextFile.h"
#include "platform/desktop/OwnTitleBar.h"
#include "platform/desktop/TrayIcon.h"
#include "platform/widgets/ReaderAnnouncements.h"
#include "platform/widgets/TabOrder.h"
#include "storage/AlarmListFile.h"
#include "storage/LogonShortcut.h"
#include "storage/LogonStart.h"
#include "storage/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : QMainWindow(owner) {
    setupUi(this);
    NameGroupsAfterTheirTitles(this);
    SetUpWindow();
    SetUpMenus();
    SetUpInputs();
    SetUpLevels();

    if (!QDir::setCurrent(ProgramFolder()))
        RaiseFatalStartupError();
    // A kill while one of them was rewritten leaves a temporary file behind; one copy runs, so no
    // other rewrite can be under way.
    RemoveLeftoverTemporaryFiles(WorkFiles::AlarmList());
    RemoveLeftoverTemporaryFiles(WorkFiles::LogonFlag());
    if (const QString entry = LogonShortcutPath(); !entry.isEmpty())
        RemoveLeftoverTemporaryFiles(entry);
    FResumeAtLogon = CheckLogonStart();
    SetupSounds(FSounds);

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

    // At a login the user may already be typing in another program: the window shown for the resume
    // does not take the focus from it (shown from the tray later, it does).
    setAttribute(Qt::WA_ShowWithoutActivating, FResumeAtLogon);

    FAlarmKind = akOnce;
    FFirstShowDone = false;
    FRingSeconds = 0;
    FAlarmDateTime = 0;
    CreateSilentNotifier();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    centralWidget()->setFixedSize(708, 330);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    UseOwnTitleBarWhereNeeded(this);
    UpDown1->SetAssociate(Edit1);
    UpDown2->SetAssociate(Edit2);
    UpDown3->SetAssociate(Edit3);
    UpDown4->SetAssociate(Edit4);
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->SetItemIndex(0);
    DateTimePicker1->hide();
    // Tab follows the layout from the top left to the bottom right.
    QList<QWidget*> order;
    for (QAbstractButton* item : RadioGroup1->Buttons())
        order << item;
    order << Edit1 << Edit2 << ComboBox1 << DateTimePicker1 << Edit3 << Edit4;
    for (QAbstractButton* item : RadioGroup2->Buttons())
        order << item;
    order << TrackBar1 << Memo1 << Button1 << Button2;
    SetTabOrder(order);
    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::RestoreStoredAlarms() {
    if (FAlarmLines.isEmpty())
        return;
    // Every kept line becomes one alarm of this run, at the same position as its line. The notifiers
    // are set up but not armed: restored alarms ring only after a logon start has resumed them.
    const std::vector<StoredAlarm> alarms = ReadStoredAlarms(FAlarmLines, StartOfMinute(Now()));
    for (const StoredAlarm& alarm : alarms) {
        FAlarmKind = alarm.Kind;
        FAlarmDateTime = alarm.AlarmTime;
        FRingSeconds = alarm.RingSeconds;
        const SoundSource sound = alarm.VolumeLevel == 0 ? SoundSource() : FSounds.Sources[alarm.VolumeLevel];
        auto* notifier = new TForm3();
        FNotifiers.push_back(notifier);
        notifier->SetupAlarm(FAlarmCount() - 1, FAlarmKind, alarm.Text, sound, FRingSeconds, FSounds.UseBuiltInSounds,
                             FAlarmDateTime);
    }
    SaveAlarmList(FAlarmLines);
}

// Replays the silent level-0 sound once a second from start-up (or from the resume at a logon start),
// without cutting any other sound. It opens no output: an idle program holds no stream, and the sound
// channel closes an output a quiet while after the last sound by itself. While an output is open, the
// replay notices one whose sound server went away, so that the next ring opens it anew.
void TForm1::CreateSilentNotifier() {
    FSilentNotifier = new TForm3();
    FSilentNotifier->SetSilentSound(FSounds.UseBuiltInSounds, FSounds.Sources[0]);
    if (!FResumeAtLogon)
        FSilentNotifier->Arm();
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
        upDown->Associate()->setText(TwoDigits(upDown->Position()));
    // As from the keyboard, so that the control shows its focus mark at once.
    RadioGroup1->setFocus(Qt::TabFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (FResumeAtLogon)
        QMetaObject::invokeMethod(this, &TForm1::ResumeFromLogon, Qt::QueuedConnection);
}

// On Wayland itself the compositor gives the keyboard to every window that maps, and no client can ask
// otherwise: at a logon start the windows of the resume (the main window and each restored one) would
// take the keys the user types into their own program. There the resume shows no window: the alarms
// are armed and the program goes into the tray; the main window first appears when the user asks.
void TForm1::ShowAtStart() {
    if (FResumeAtLogon && QGuiApplication::platformName().startsWith(u"wayland")) {
        FormShow();
        return;
    }
    show();
}

// Driven by the event loop (see LogonResume): the program answers while the restored windows show.
void TForm1::ResumeFromLogon() {
    FResume = new LogonResume(this);
    FResume->Start();
}

void TForm1::FormDestroy() {
    // A sound of the pack may still be playing from FSounds, which goes away with this window.
    SoundChannel::Instance().Stop();
    // No handler of theirs runs any more: the event loop has ended.
    for (TForm3* notifier : FNotifiers)
        delete notifier;
    FNotifiers.clear();
    delete std::exchange(FSilentNotifier, nullptr);
    delete std::exchange(FPreviewNotifier, nullptr);
}
