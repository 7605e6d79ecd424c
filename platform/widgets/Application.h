#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler does not end the program:
// like the classic form library, it shows the exception's message in the standard error box and the
// event loop goes on with the next event.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box: the message, an error icon, on top of every window.
    static void ShowException(const QString& message);

    // Hands the window system at once what was asked of it so far (a window's show), without handling
    // any event. Qt sends its requests when the event loop next waits, so work done before the loop
    // runs would delay the window's appearance.
    static void SendWindowRequests();
};
