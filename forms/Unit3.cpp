#include "forms/Unit3.h"

#include "forms/AlarmSchedule.h"
#include "forms/MenuImages.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "platform/Clock.h"
#include "platform/Integer.h"
#include "platform/desktop/DesktopNotification.h"
#include "platform/desktop/OwnTitleBar.h"
#include "platform/desktop/WindowFront.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ReaderAnnouncements.h"
#include "platform/widgets/UnseenWindowGuard.h"
#include "platform/widgets/WindowRole.h"
#include "storage/AlarmRow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

namespace {

using AlarmSchedule::kLeadMs;
using What = NotifierLife::Change::What;
// The silent replay sleeps through the tick after each replay (the next tick at least this far ahead
// is the one a second later).
constexpr qint64 kSilentReplaySleepMs = 900;
// How long after a pop-up the window manager's word on the focus is taken as final (it refuses a window
// within a few hundred milliseconds, and the program asks again three times, 300 ms apart).
constexpr int kFrontSeenMs = 1500;
// How long past its time the sound driver started for an alarm waits for its first ring.
constexpr qint64 kPreparedMarginMs = 10'000;

// No title-bar buttons; above every normal window. Closing goes through Button2 only.
constexpr Qt::WindowFlags kAlarmWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

// When each pop-up was decided, in Unix ms, for the burst benchmark: off unless asked for with
// QT_LOGGING_RULES="nemoria.popup.debug=true".
Q_LOGGING_CATEGORY(lcPopUp, "nemoria.popup", QtWarningMsg)

} // namespace

// The layout's pointers start null (value-initialised) until CreateControls fills them.
TForm3::TForm3(QWidget* owner) : QDialog(owner), Ui::TForm3() {
    setWindowFlags(kAlarmWindowFlags);
    Timer1 = new TickTimer(this);
    connect(Timer1, &TickTimer::Timer, this, &TForm3::Timer1Timer);
    // A screen reader speaks an alert's status and text when it pops up.
    SetAccessibleRole(this, QAccessible::AlertMessage);
}

void TForm3::CreateControls() {
    if (HasControls())
        return;
    setupUi(this);
    setFixedSize(304, 192);
    // Client areas are placed, never frames (see PlaceInCascade).
    if (const QScreen* screen = this->screen())
        setGeometry(QRect(screen->availableGeometry().center() - rect().center(), size()));
    Image1->setPixmap(BellPixmap(BellRed));
    Image2->setPixmap(BellPixmap(BellGrey));
    Image3->setPixmap(BellPixmap(BellBlue));
    Image1->hide();
    FNoAlarmText = Label1->text();
    // A red that reads on the style's background: dark on a light one, light on a dark one (the dark
    // red had 2.2:1 on a dark style's grey).
    const bool darkStyle = palette().color(QPalette::Window).lightness() < 128;
    SoundFailureLabel->setStyleSheet(darkStyle ? QStringLiteral("color: #ff8a80;") : QStringLiteral("color: #b71c1c;"));
    // It appears at the first ring, after a screen reader read the window: アラーム停止, which has the
    // focus while the alarm rings, tells it.
    TellWhileShown(SoundFailureLabel, Button1);
    if (!FText.isEmpty())
        ShowText();
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, ShowingErrors(this, [this] { Button2Click(); }));
    // The window pops up over whatever the user is doing.
    new UnseenWindowGuard(this, ButtonArea);
    UseOwnTitleBarWhereNeeded(this);
}

// A hidden notifier that waits keeps no window: its controls, its native window and the backing store
// the window system keeps for it (hundreds of kilobytes each, with a thousand alarms) go, and are built
// again, in their first state, when it next pops up. Never while shown, and never from inside a handler
// of one of its controls (callers queue it).
void TForm3::ReleaseWindow() {
    if (isVisible() || !HasControls())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    static_cast<Ui::TForm3&>(*this) = Ui::TForm3();
    if (testAttribute(Qt::WA_WState_Created))
        destroy();
    // Shown at the logon resume without the focus; its alarm, when it comes, pops up with it. Changed
    // only with no native window: on a mapped one Qt recreates it, which closed an open menu elsewhere.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowFlags(kAlarmWindowFlags);
}

// The text box breaks lines at LF; the alarm's text carries CR LF.
void TForm3::ShowText() {
    Memo1->setPlainText(QString(FText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TForm3::setVisible(bool visible) {
    if (visible) {
        CreateControls();
    } else {
        FRestored = false;
        SetAccessibleRole(this, QAccessible::AlertMessage);
        WithdrawTheNotice();
    }
    QDialog::setVisible(visible);
}

// The logon resume shows each restored window for a moment, at a login, when the machine is busiest:
// the moment starts only once the window is on screen drawn.
void TForm3::ShowRestored(QObject* context, std::function<void()> drawn) {
    FRestored = true;
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Without the focus a screen reader would not say it: a notification it says as it appears.
    SetAccessibleRole(this, QAccessible::Notification);
    // A tool window: Qt closes the program's open menus when it shows any other kind of window, and each
    // step of the resume would close the menu the user just opened in the main window.
    setWindowFlags((kAlarmWindowFlags & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    ShowDrawn(this, kRestoredShowTimeoutMs, context, std::move(drawn));
}

// A status that changes after the window was read (stopped, ended) is told with 閉じる, which takes the
// focus as it does: a screen reader says a label's new text of itself only as the window opens.
void TForm3::SetStatus(const QString& status) {
    Label1->setText(status);
    Button2->setAccessibleDescription(status);
}

// What a screen reader is told of the window besides its labels, which it reads itself when the alert
// opens (the status, a sound that cannot be heard): the notification text, which is in a text box, and
// for a window restored at the login, that it is one. The status told here as well was heard twice.
void TForm3::Describe() {
    const QString text = Memo1->toPlainText();
    if (!FRestored)
        setAccessibleDescription(text);
    else
        setAccessibleDescription(text.isEmpty() ? QStringLiteral("復元された通知")
                                                : QStringLiteral("復元された通知\n") + text);
}

void TForm3::SetupAlarm(int index, AlarmKind kind, const QString& text, const SoundSource& sound, int ringSeconds,
                        bool builtIn, TDateTime alarmTime) {
    FIndex = index;
    FLife.Setup(kind, alarmTime);
    SetupRinging(builtIn, ringSeconds, text, sound);
}

void TForm3::SetupTimerAlarm(int index, bool builtIn, const QString& text, const SoundSource& sound, int ringSeconds,
                             TDateTime duration) {
    FIndex = index;
    FLife.Setup(akTimer, duration);
    // Counted from its own start, so that each shown second lasts a whole second.
    Timer1->SetPhase(TickTimer::Phase::OwnStart);
    SetupRinging(builtIn, ringSeconds, text, sound);
    FTimerText = FormatTimerDuration(duration);
}

void TForm3::SetupRinging(bool builtIn, int ringSeconds, const QString& text, const SoundSource& sound) {
    FSoundIsResource = builtIn;
    FLife.SetRingSeconds(ringSeconds);
    FRingSound = sound;
    if (!text.isEmpty()) {
        FText = text;
        if (HasControls())
            ShowText();
    }
}

void TForm3::SetSilentSound(bool builtIn, const SoundSource& sound) {
    FSoundIsResource = builtIn;
    FSilentSound = sound;
}

void TForm3::SetTimerStart(TDateTime start) {
    FLife.SetTimerStart(start);
}

void TForm3::SetIndex(int index) {
    FIndex = index;
}

void TForm3::RequestAbort() {
    FLife.RequestAbort();
}

void TForm3::UndoAbort(bool timerWasEnabled) {
    FLife.UndoAbort();
    Timer1->SetEnabled(timerWasEnabled);
}

void TForm3::Release() {
    Timer1->SetEnabled(false);
    hide();
    deleteLater();
}

void TForm3::Arm() {
    FLife.Arm(FIndex >= 0, Now());
    Timer1->SetEnabled(true);
}

void TForm3::Timer1Timer() {
    if (IsSilentReplay()) {
        ReplaySilence();
        return;
    }
    Carry(FLife.Tick(Now()));
}

void TForm3::Carry(const NotifierLife::Change& change) {
    Timer1->SetEnabled(FLife.Ticks());
    switch (change.what) {
    case What::Nothing:
    case What::Finish: // its timer stopped above
        break;
    case What::CountDown:
        SetTimerCell(change.remaining);
        break;
    case What::PopUp:
        PopUp();
        break;
    case What::PopUpPassed:
        // A passed alarm shows its text at once, silently (a ring hours late helps nobody), and waits
        // for its close like an alarm whose ringing has ended.
        PopUp();
        ShowAsPassed(false);
        break;
    case What::Ring:
        RingTick(change);
        break;
    case What::EndRinging:
        EndRinging();
        break;
    case What::ShowPassed:
        ShowAsPassed(change.cutShort);
        break;
    case What::WatchAgain:
        ResetForNextFiring();
        break;
    }
    if (change.prepare)
        PrepareToRing();
    if (change.sleepMs > 0)
        Timer1->SleepFor(change.sleepMs);
}

// The silent notifier has no alarm: each tick of its is a replay of the silent sound.
void TForm3::ReplaySilence() {
    SoundChannel::Instance().PlayNoStop(FSilentSound);
    // Once a second: the tick between would only wake the program.
    Timer1->SleepFor(kSilentReplaySleepMs);
}

// An alarm about to pop up gets ready in the quiet before its time: its window is built, with its
// native window, now and not at the pop-up. With a hundred alarms due in the same minute, building
// each one as it popped up put the last ones a second late; the pop-up then only places and shows it.
// One that will ring has the sound driver started too, but no output opened: the first ring then only
// opens its stream (an output held open before the alarm cost the sound server as much as ringing).
void TForm3::PrepareToRing() {
    CreateControls();
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    if (FLife.RingTicks() != 0 && !FRingSound.IsNull())
        SoundChannel::Instance().PrepareOutput(NotifierLife::kPrepareAheadMs + kLeadMs + kPreparedMarginMs, FRingSound);
}

void TForm3::SetTimerCell(const QString& remaining) {
    Form2->StringGrid1->SetCells(1, FIndex + 1, FTimerText + remaining);
}

void TForm3::PopUp() {
    qCDebug(lcPopUp).noquote() << "pop-up asked at" << QDateTime::currentMSecsSinceEpoch();
    // Due while the logon resume shows it as restored (no focus, nothing to press): it goes, and comes
    // back as the alarm, in its first state, with the focus.
    if (ShownRestored()) {
        hide();
        ReleaseWindow();
    }
    CreateControls(); // which centres the window first
    PlaceInCascade();
    // Show, raise and activate on top; no synthetic input that could press something elsewhere.
    ShowInFront(this);
    // Where the desktop keeps it from the front (Wayland), or refused it the focus, the desktop's own
    // notification tells of it as well, once the window manager has had its say.
    QTimer::singleShot(kFrontSeenMs, this, [this] {
        if (KeptFromTheFront(this))
            TellTheDesktop();
    });
}

void TForm3::TellTheDesktop() {
    if (!FNotice)
        FNotice = new DesktopNotification(this);
    const QString text = Memo1->toPlainText();
    FNotice->Show(windowTitle(), text.isEmpty() ? Label1->text() : text, [this] { ShowInFront(this); });
}

void TForm3::WithdrawTheNotice() {
    if (FNotice)
        FNotice->Withdraw();
}

// Alarms due together would open exactly on top of one another, and a silent one could hide a ringing
// one. Each window that pops up while others are on screen (or coming to it) takes the first free
// step of a cascade, 24 px down and right from the centre, so every one shows a corner; past the
// screen's edge the cascade starts again at its top-left corner.
void TForm3::PlaceInCascade() {
    QList<int> taken;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (const auto* other = qobject_cast<TForm3*>(window);
            other && other != this && (other->isVisible() || ComingToFront(other)))
            taken << other->FCascadeStep;
    FCascadeStep = 0;
    while (taken.contains(FCascadeStep))
        ++FCascadeStep;
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    constexpr int kStep = 24;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    QPoint at = area.center() - rect().center() + QPoint(kStep, kStep) * FCascadeStep;
    if (!area.contains(QRect(at, frame))) {
        const int room =
            std::max(1, std::min(area.width() - frame.width(), area.height() - frame.height()) / kStep + 1);
        at = area.topLeft() + QPoint(kStep, kStep) * (FCascadeStep % room);
    }
    // The client area is placed, not the frame: a window shown before (at the logon resume) knows its
    // frame and one never shown does not, and Qt placed the frame of the one and the client area of the
    // other, (23, 4) px apart.
    setGeometry(QRect(at, size()));
}

// Silent, with its text and the close button: an alarm whose time passed while nobody could hear it.
void TForm3::ShowAsPassed(bool cutShort) {
    // Its own ring cut short: one of its sounds may still be playing (a passed one never played).
    if (cutShort && !FRingSound.IsNull())
        SoundChannel::Instance().Stop();
    Image1->hide();
    Image2->hide();
    SetStatus(QStringLiteral("通知時刻を過ぎていました。"));
    Button1->setEnabled(false);
    OfferClose();
}

void TForm3::OfferClose() {
    Button2->setEnabled(true);
    Button2->setFocus();
}

void TForm3::EndRinging() {
    if (FLife.RingTicks() != 0) {
        if (!FRingSound.IsNull())
            SoundChannel::Instance().Stop();
        Image2->hide();
        SetStatus(QStringLiteral("アラームが終了しました。"));
        Button1->setEnabled(false);
    } else if (GetKind() == akTimer) {
        SetTimerCell(AlarmSchedule::NoTimeLeftText());
    }
    OfferClose();
}

void TForm3::RingTick(const NotifierLife::Change& ring) {
    if (ring.firstRing && GetKind() == akTimer)
        SetTimerCell(AlarmSchedule::NoTimeLeftText());
    Image1->setVisible(ring.lit);
    if (ring.lit && !FRingSound.IsNull())
        ShowWhetherHeard(SoundChannel::Instance().Play(FRingSound));
}

// A ring that cannot be heard (no sound output, a sound that does not play) must not look like one
// that is: the window says so beside its status, and the log tells why; a later ring that is heard
// takes the word back.
void TForm3::ShowWhetherHeard(bool heard) {
    if (heard == !SoundFailureLabel->isVisible())
        return;
    SoundFailureLabel->setVisible(!heard);
    if (!heard)
        qWarning().noquote() << "An alarm rings without sound: its sound cannot be played";
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm3::FormShow() {
    if (FRestored) {
        // A stored alarm shown at the login, hours before it is due: nothing rings, nothing to press.
        Button1->setEnabled(false);
        Button2->setEnabled(false);
        Describe();
        return;
    }
    if (FLife.RingTicks() == 0)
        Button1->setEnabled(false);
    else if (!FRingSound.IsNull())
        Label1->setText(QStringLiteral("アラームが鳴動中です。"));
    else
        Label1->setText(QStringLiteral("無音アラームが動作中です。"));
    Describe();
}

void TForm3::Button1Click() {
    WithdrawTheNotice();
    if (!FRingSound.IsNull())
        SoundChannel::Instance().Stop();
    FLife.Stop();
    Timer1->SetEnabled(false);
    Image1->hide();
    Image2->hide();
    SetStatus(QStringLiteral("アラームを停止しました。"));
    Button1->setEnabled(false);
    OfferClose();
}

void TForm3::Button2Click() {
    if (FIndex == -1) {
        Form1->setEnabled(true);
        // Back where the preview was asked for: disabling the window had taken the focus off 確認, and
        // Qt would give it back to whichever control came first.
        Form1->Button1->setFocus(Qt::OtherFocusReason);
        Form1->RemoveAlarm(-1);
        return;
    }
    if (GetKind() == akDaily || GetKind() == akWeekdays) {
        hide();
        QMetaObject::invokeMethod(this, &TForm3::ReleaseWindow, Qt::QueuedConnection);
        // It must not ring again within its own minute: it waits on its own ticks (nothing spins and
        // nothing waits on the stack), and an abort request ends the wait for good.
        Carry(FLife.CloseRepeating(Now()));
        return;
    }
    Form1->RemoveAlarm(FIndex);
}

// The window goes back to its first state, so the next firing can be stopped like the first.
void TForm3::ResetForNextFiring() {
    if (!HasControls())
        return; // built anew, in the first state, at the pop-up
    Button1->setEnabled(true);
    Button2->setEnabled(false);
    Image1->hide();
    Image2->show();
    SoundFailureLabel->hide();
    Label1->setText(FNoAlarmText);
    Button2->setAccessibleDescription(QString());
}

void TForm3::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The window manager's close (Alt+F4, its window menu, a close button it draws anyway) does what the
    // window's own button would: stops the ringing while Button1 is offered, then closes through Button2.
    // Nothing while neither is enabled: a stored alarm shown at the login, or the moment after a pop-up
    // in which the buttons take nothing. A close of the program's own (Qt closing every window at a
    // quit) never goes further.
    if (!event->spontaneous() || !HasControls())
        return;
    QPushButton* offered = Button1->isEnabled() ? Button1 : Button2->isEnabled() ? Button2 : nullptr;
    if (offered)
        QMetaObject::invokeMethod(offered, &QPushButton::click, Qt::QueuedConnection);
}

void TForm3::reject() {
    // Esc does not close the window either.
}

void TForm3::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A window manager may minimise it anyway; an alarm must stay in view.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible())
        QMetaObject::invokeMethod(
            this, [this] { ShowInFront(this); }, Qt::QueuedConnection);
}
