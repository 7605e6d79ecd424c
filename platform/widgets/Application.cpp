#include "platform/widgets/Application.h"

#include "platform/Exception.h"
#include "platform/widgets/MessageBox.h"

#include <xcb/xcb.h>

void Application::ShowException(const QString& message) {
    ShowMessageBox(nullptr, message, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void Application::SendWindowRequests() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Some platforms (offscreen) answer as X11 without a connection.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
}
