#include "platform/widgets/Application.h"

#include "platform/Exception.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/X11Connection.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// The window of the widget an event went to, if it went to a widget.
QWidget* WindowOf(QObject* receiver) {
    return receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
}

bool IsEnterOnAFocusedButton(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A held key's repeats press nothing: the first press may close a box and hand the focus on.
    if (key->isAutoRepeat() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(receiver);
    return button && button->hasFocus() && button->isEnabled();
}

} // namespace

void Application::ShowException(const QString& message, QWidget* owner) {
    ShowMessageBox(owner, message, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        if (IsEnterOnAFocusedButton(receiver, event)) {
            static_cast<QPushButton*>(receiver)->click();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ShowException(e.Message(), WindowOf(receiver));
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()), WindowOf(receiver));
    }
    return false;
}

void Application::SendWindowRequests() {
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
