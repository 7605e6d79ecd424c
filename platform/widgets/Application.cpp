#include "platform/widgets/Application.h"

#include "platform/Exception.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/X11Connection.h"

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
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
}
