#pragma once

#include <QObject>

// Writes what the window manager reads of every window of the program, in a filter of every event of
// the application: the desktop file name as each native window is made (NameDesktopFile), and exactly
// its caption buttons as it is shown, before the manager maps it (ShowOnlyItsCaptionButtons); Qt writes
// its own hints when it (re)makes a native window.
class WindowManagerHints : public QObject {
public:
    // Starts the filter on the application; once, by Application.
    static void Install();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    using QObject::QObject;
};
