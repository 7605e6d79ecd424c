#include "platform/widgets/Application.h"

#include "platform/Exception.h"
#include "platform/desktop/CaptionButtons.h"
#include "platform/desktop/DesktopFileName.h"
#include "platform/desktop/X11Connection.h"
#include "platform/widgets/MessageBox.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// The window of the widget an event went to, if it went to a widget.
QWidget* WindowOf(QObject* receiver) {
    return receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
}

bool IsEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEnterOnAFocusedButton(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !IsEnter(key))
        return false;
    auto* button = qobject_cast<QPushButton*>(receiver);
    return button && button->hasFocus() && button->isEnabled();
}

// A held Return's repeats press nothing: the first press may close a box and hand the focus to a
// button of another window, or the key was held down before a window popped up under it. A dialog's
// buttons would otherwise press on every repeat (Qt's default buttons ignore whether a key repeats).
// A text box keeps them: there a held Return types lines.
bool IsHeldEnterOnAButton(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->isAutoRepeat() && IsEnter(key) &&
           (qobject_cast<QAbstractButton*>(receiver) || qobject_cast<QDialog*>(receiver));
}

} // namespace

void Application::ShowException(const QString& message, QWidget* owner) {
    ShowMessageBox(owner, message, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

namespace {

// The message of an exception, as the error box shows it.
QString MessageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

std::function<void()> ShowingErrors(QWidget* owner, std::function<void()> handler) {
    return [owner, handler = std::move(handler)] {
        try {
            handler();
        } catch (const std::exception& e) {
            Application::ShowException(MessageOf(e), owner ? owner->window() : nullptr);
        }
    };
}

namespace {
QElapsedTimer gSinceUserInput;
}

bool Application::UserInputWithin(qint64 milliseconds) {
    return gSinceUserInput.isValid() && !gSinceUserInput.hasExpired(milliseconds);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->spontaneous() && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        gSinceUserInput.start();
    try {
        if (IsHeldEnterOnAButton(receiver, event))
            return true;
        // Every window of the program, as its native window is made, before the window manager maps it.
        if (event->type() == QEvent::WinIdChange && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->isWindow())
            NameDesktopFile(static_cast<QWidget*>(receiver));
        // As every window is shown, before it is mapped: Qt writes its own hints when it (re)makes the
        // native window.
        if (event->type() == QEvent::Show && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow())
            ShowOnlyItsCaptionButtons(static_cast<QWidget*>(receiver));
        if (IsEnterOnAFocusedButton(receiver, event)) {
            static_cast<QPushButton*>(receiver)->click();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(MessageOf(e), WindowOf(receiver));
    }
    return false;
}

void Application::SendWindowRequests() {
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
