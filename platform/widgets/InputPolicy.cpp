#include "platform/widgets/InputPolicy.h"

#include "platform/TickTimer.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/widgets/UnseenWindowGuard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace {

bool IsPress(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool IsEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A held Return's repeats press nothing: the first press may close a box and hand the focus to a
// button of another window, or the key was held down before a window popped up under it. A dialog's
// buttons would otherwise press on every repeat (Qt's default buttons ignore whether a key repeats).
// A text box keeps them: there a held Return types lines.
bool IsHeldEnterOnAButton(QObject* receiver, const QKeyEvent* key) {
    return key->isAutoRepeat() && IsEnter(key) &&
           (qobject_cast<QAbstractButton*>(receiver) || qobject_cast<QDialog*>(receiver));
}

QPushButton* FocusedButtonForEnter(QObject* receiver, const QKeyEvent* key) {
    if (key->isAutoRepeat() || !IsEnter(key))
        return nullptr;
    auto* button = qobject_cast<QPushButton*>(receiver);
    return button && button->hasFocus() && button->isEnabled() ? button : nullptr;
}

// The program's own top-level windows that a person works in: not its menus, tooltips or the like.
bool IsWorkWindow(const QWidget* widget) {
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

InputPolicy& InputPolicy::Instance() {
    static InputPolicy* policy = new InputPolicy;
    return *policy;
}

void InputPolicy::Install() {
    qApp->installEventFilter(this);
    FSight = DesktopInput::Watch([this](qint64 at) { FRuns.Record(at); }) ? InputRuns::Sight::Everywhere
                                                                          : InputRuns::Sight::OwnWindowsOnly;
}

namespace {
std::optional<qint64> gStoppedClock;
}

qint64 InputPolicy::NowMs() {
    return gStoppedClock ? *gStoppedClock : TickTimer::MonotonicMs();
}

void InputPolicy::StopClockForTest() {
    gStoppedClock = NowMs();
}

void InputPolicy::AdvanceClockForTest(qint64 milliseconds) {
    gStoppedClock = NowMs() + milliseconds;
}

void InputPolicy::UseRealClockForTest() {
    gStoppedClock.reset();
}

InputRuns::Focus InputPolicy::FocusNow() const {
    DesktopInput::ReadPending();
    return FRuns.FocusAt(NowMs());
}

qint64 InputPolicy::HeldUntil(InputRuns::Focus focus, qint64 firstMomentMs) const {
    DesktopInput::ReadPending();
    return FRuns.HeldUntil(focus, firstMomentMs, NowMs(), FSight);
}

bool InputPolicy::PressedWithin(qint64 milliseconds) const {
    DesktopInput::ReadPending();
    return FRuns.PressedWithin(milliseconds, NowMs());
}

// A window's own events: the record of the active window that went, and the guard every window has
// against a focus it gets back from another one.
void InputPolicy::WindowEvent(QWidget* window, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        FLastActive = window;
        FLastActiveLeftAt = NowMs();
        break;
    case QEvent::Hide:
        // A window that goes gets no focus back from another: shown again, it is shown anew.
        FUnderGoneWindow.removeAll(window);
        // Qt takes the activation from a window it hides before telling it of the hide.
        if (window->isActiveWindow() || (window == FLastActive && NowMs() - FLastActiveLeftAt <= kFocusBackMs)) {
            FActiveWindowGoneAt = NowMs();
            // The windows that were under it: one of them may get the focus from it. A window shown
            // afterwards (from the tray, say) is the person's own doing.
            FUnderGoneWindow.clear();
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other != window && other->isVisible() && IsWorkWindow(other))
                    FUnderGoneWindow << other;
        }
        break;
    case QEvent::WindowActivate: {
        const bool focusBack = FActiveWindowGoneAt >= 0 && NowMs() - FActiveWindowGoneAt <= kFocusBackMs &&
                               FUnderGoneWindow.contains(window);
        FActiveWindowGoneAt = -1;
        FUnderGoneWindow.clear();
        if (focusBack)
            UnseenWindowGuard::Of(window)->FocusCameBack();
        break;
    }
    default:
        break;
    }
}

bool InputPolicy::eventFilter(QObject* receiver, QEvent* event) {
    if (!receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    if (IsWorkWindow(widget))
        WindowEvent(widget, event);
    if (!IsInput(event->type()))
        return false;
    if (event->spontaneous() && IsPress(event->type()))
        FRuns.Record(NowMs());
    if (const UnseenWindowGuard* guard = UnseenWindowGuard::Find(widget->window()); guard && guard->Holding()) {
        // Taken as the window's own key, so that no shortcut of it fires either.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsHeldEnterOnAButton(receiver, key))
        return true;
    if (QPushButton* button = FocusedButtonForEnter(receiver, key)) {
        button->click();
        return true;
    }
    return false;
}
