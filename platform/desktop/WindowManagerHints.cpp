/*
 * Watches the whole application's events and hands top-level widgets, as they get a native window
 * or are shown, to the two hint writers.
 */
#include "platform/desktop/WindowManagerHints.h"

#include "platform/desktop/CaptionButtons.h"
#include "platform/desktop/DesktopFileName.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void WindowManagerHints::Install() {
    QCoreApplication* application = QCoreApplication::instance();
    // The application must exist by now; as parent it also deletes the filter.
    application->installEventFilter(new WindowManagerHints(application));
}

bool WindowManagerHints::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::WinIdChange && event->type() != QEvent::Show)
        return false;
    // The type check comes first because it makes the cast valid: QWindow objects get Show events
    // too.
    if (!receiver->isWidgetType() || !static_cast<QWidget*>(receiver)->isWindow())
        return false;
    auto* window = static_cast<QWidget*>(receiver);
    if (event->type() == QEvent::WinIdChange)
        NameDesktopFile(window);
    else
        ShowOnlyItsCaptionButtons(window);
    return false;
}
