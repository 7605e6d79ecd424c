#include "platform/desktop/UnseenWindowGuard.h"

#include <QEvent>
#include <QWidget>

namespace {

int gGraceMs = UnseenWindowGuard::kGraceMs;

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

UnseenWindowGuard::UnseenWindowGuard(QWidget* window, QWidget* controls)
    : QObject(controls), FWindow(window), FControls(controls) {
    FGrace.setSingleShot(true);
    connect(&FGrace, &QTimer::timeout, this, &UnseenWindowGuard::EndGrace);
    window->installEventFilter(this);
    if (window->isVisible())
        StartGrace();
}

void UnseenWindowGuard::SetGraceMsForTest(int milliseconds) {
    gGraceMs = milliseconds;
}

void UnseenWindowGuard::StartGrace() {
    if (gGraceMs <= 0 || !FControls)
        return;
    if (!FGrace.isActive()) {
        QWidget* focus = FWindow->focusWidget();
        FFocus = focus && FControls->isAncestorOf(focus) ? focus : nullptr;
        FControls->setEnabled(false);
    }
    FGrace.start(gGraceMs);
}

void UnseenWindowGuard::EndGrace() {
    FGrace.stop();
    if (!FControls || FControls->isEnabled())
        return;
    FControls->setEnabled(true);
    // The focus the window's own logic would have given meanwhile went nowhere (a disabled control
    // takes none): the control that had it, else the first one the keyboard reaches.
    QWidget* focus = FFocus && FFocus->isEnabled() ? FFocus.data() : nullptr;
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
    case QEvent::WindowActivate:
        StartGrace();
        return false;
    case QEvent::Hide:
        EndGrace();
        return false;
    default:
        // The controls take nothing while disabled; the window itself takes nothing either (a dialog
        // would answer Return with its default button, Esc with its rejection).
        return Guarding() && IsInput(event->type());
    }
}
