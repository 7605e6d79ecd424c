/*
 * Turns exceptions into an error box by two routes: notify catches what escapes an event's
 * delivery, while ShowingErrors wraps a handler to catch it earlier.
 */
#include "platform/widgets/Application.h"

#include "platform/Exception.h"
#include "platform/desktop/WindowManagerHints.h"
#include "platform/desktop/X11Connection.h"
#include "platform/widgets/InputPolicy.h"
#include "platform/widgets/MessageBox.h"

#include <QWidget>

namespace {

// The window of the widget an event went to, if it went to a widget.
QWidget* WindowOf(QObject* receiver) {
    return receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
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
    // Other exceptions carry only bytes, decoded here in the locale's encoding.
    return QString::fromLocal8Bit(e.what());
}

} // namespace

std::function<void()> ShowingErrors(QWidget* owner, std::function<void()> handler) {
    return [owner, handler = std::move(handler)] {
        try {
            handler();
        } catch (const std::exception& e) {
            // The window is looked up at the failure, so a widget reparented after wrapping still
            // names its current window.
            Application::ShowException(MessageOf(e), owner ? owner->window() : nullptr);
        }
    };
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Installs its filter on qApp, which the base constructor has set by now.
    InputPolicy::Instance().Install();
    WindowManagerHints::Install();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // Outside scripted mode the box runs a nested event loop, so notify is re-entered before
        // this returns.
        ShowException(MessageOf(e), WindowOf(receiver));
    }
    return false;
}

void Application::SendWindowRequests() {
    // Flushing only writes the queued requests; unlike SyncWithX11Server it waits for no reply.
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
