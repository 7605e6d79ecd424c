#include "platform/widgets/UnseenWindowGuard.h"

#include "platform/widgets/InputPolicy.h"

#include <QEvent>
#include <QHash>
#include <QLoggingCategory>
#include <QWidget>

#include <algorithm>

namespace {

// When each window holds and stops holding: QT_LOGGING_RULES="nemoria.input.debug=true".
Q_LOGGING_CATEGORY(lcInput, "nemoria.input", QtWarningMsg)

int gGraceMs = UnseenWindowGuard::kGraceMs;

QHash<const QWidget*, UnseenWindowGuard*>& Guards() {
    static QHash<const QWidget*, UnseenWindowGuard*> guards;
    return guards;
}

} // namespace

UnseenWindowGuard::UnseenWindowGuard(QWidget* window, QWidget* controls, Shown shown)
    : QObject(controls ? controls : window), FWindow(window), FControls(controls), FShown(shown) {
    Guards().insert(window, this);
    FAskAgain.setSingleShot(true);
    connect(&FAskAgain, &QTimer::timeout, this, &UnseenWindowGuard::AskAgain);
    window->installEventFilter(this);
    if (window->isVisible() && shown != Shown::NotGuarded)
        Hold(shown == Shown::OnItsOwn ? gGraceMs : 0);
}

UnseenWindowGuard::~UnseenWindowGuard() {
    if (Guards().value(FWindow) == this)
        Guards().remove(FWindow);
}

UnseenWindowGuard* UnseenWindowGuard::Find(const QWidget* window) {
    return Guards().value(window);
}

UnseenWindowGuard* UnseenWindowGuard::Of(QWidget* window) {
    if (UnseenWindowGuard* guard = Find(window))
        return guard;
    return new UnseenWindowGuard(window, nullptr, Shown::NotGuarded);
}

void UnseenWindowGuard::SetGraceMsForTest(int milliseconds) {
    gGraceMs = milliseconds;
}

void UnseenWindowGuard::FocusCameBack() {
    Hold(gGraceMs);
}

// The window took the focus now: from here it holds for its first moment, and while a run of presses
// begun before now goes on.
void UnseenWindowGuard::Hold(qint64 firstMomentMs) {
    if (gGraceMs <= 0)
        return;
    const InputRuns::Focus focus = InputPolicy::Instance().FocusNow();
    // Held already: the hold goes on from the latest focus, for as long as the longer of the two asks.
    const qint64 firstMomentEnd =
        FHeld ? std::max(FFocus.At + FFirstMomentMs, focus.At + firstMomentMs) : focus.At + firstMomentMs;
    FFocus = focus;
    FFirstMomentMs = firstMomentEnd - focus.At;
    if (InputPolicy::Instance().HeldUntil(FFocus, FFirstMomentMs) <= focus.At)
        return;
    if (!FHeld && FControls) {
        QWidget* focused = FWindow->focusWidget();
        FFocused = focused && FControls->isAncestorOf(focused) ? focused : nullptr;
        FControls->setEnabled(false);
    }
    if (!FHeld)
        qCDebug(lcInput) << FWindow << "holds";
    FHeld = true;
    AskAgain();
}

// The hold ends once the policy says so; each press of the run moves the end on, so the guard asks
// again when the end it was told comes.
void UnseenWindowGuard::AskAgain() {
    if (!FHeld)
        return;
    const qint64 left = InputPolicy::Instance().HeldUntil(FFocus, FFirstMomentMs) - InputPolicy::NowMs();
    if (left > 0) {
        FAskAgain.start(int(std::min<qint64>(left, 60'000)));
        return;
    }
    EndGrace();
}

void UnseenWindowGuard::EndGrace() {
    FAskAgain.stop();
    if (!FHeld)
        return;
    FHeld = false;
    qCDebug(lcInput) << FWindow << "takes input";
    if (!FControls || FControls->isEnabled())
        return;
    FControls->setEnabled(true);
    // The focus the window's own logic would have given meanwhile went nowhere (a disabled control
    // takes none): the control that had it, else the first one the keyboard reaches.
    QWidget* focus = FFocused && FFocused->isEnabled() ? FFocused.data() : nullptr;
    for (QWidget* next = FWindow->nextInFocusChain(); !focus && next != FWindow; next = next->nextInFocusChain())
        if (FControls->isAncestorOf(next) && next->isEnabled() && next->isVisible() &&
            (next->focusPolicy() & Qt::TabFocus))
            focus = next;
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

bool UnseenWindowGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FWindow)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (FShown != Shown::NotGuarded)
            Hold(FShown == Shown::OnItsOwn ? gGraceMs : 0);
        break;
    case QEvent::WindowActivate:
        if (FShown == Shown::OnItsOwn)
            Hold(gGraceMs);
        break;
    case QEvent::Hide:
        EndGrace();
        break;
    default:
        break;
    }
    return false;
}
