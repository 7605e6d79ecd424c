#pragma once

#include <QApplication>

#include <functional>

// The application object. An exception that escapes an event handler does not end the program:
// like the classic form library, it shows the exception's message in the standard error box and the
// event loop goes on with the next event. The box blocks the window whose handler failed until it is
// answered, so that the fault cannot be repeated under it. The person's keys and clicks go through the
// program's input rules (InputPolicy) first, and every window's hints to the window manager are
// written as it is made and shown (WindowManagerHints).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box: the message, an error icon, on top of every window; modal to the
    // owner's window when there is one.
    static void ShowException(const QString& message, QWidget* owner = nullptr);

    // Hands the window system at once what was asked of it so far (a window's show), without handling
    // any event. Qt sends its requests when the event loop next waits, so work done before the loop
    // runs would delay the window's appearance.
    static void SendWindowRequests();
};

// A handler for connect that catches what it throws and shows it in the standard error box, owned by
// owner's window, before the exception could pass through Qt's own button and menu code (which Qt does
// not allow). Every handler that may throw is connected through it.
std::function<void()> ShowingErrors(QWidget* owner, std::function<void()> handler);
