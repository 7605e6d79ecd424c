/*
 * Shows windows, and tells a caller when one has been drawn. ShowDrawn makes a watch that listens
 * for the window's exposure, a timeout and the window's destruction; whichever comes first leads
 * to Finish, which paints a visible window, waits for the X server and calls back. The watch is a
 * child of context, so it dies with it, and otherwise deletes itself.
 */
#include "platform/desktop/WindowFront.h"

#include "platform/desktop/X11Connection.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Reports the exposure of one window, its timeout or its end, once, then goes.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWidget* window, int timeoutMs, QObject* context, std::function<void()> drawn)
        : QObject(context), FWindow(window), FDrawn(std::move(drawn)) {
        connect(window, &QObject::destroyed, this, &ExposureWatch::Finish, Qt::QueuedConnection);
        FTimeout.setSingleShot(true);
        connect(&FTimeout, &QTimer::timeout, this, &ExposureWatch::Finish);
        FTimeout.start(timeoutMs);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: Qt handles the exposure (and paints) first.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(this, &ExposureWatch::Finish, Qt::QueuedConnection);
        return false;
    }

    void Finish() {
        // Several calls may be queued, say an exposure just after the timeout; only the first
        // reports.
        if (FDone)
            return;
        FDone = true;
        FTimeout.stop();
        if (FWindow && FWindow->isVisible()) {
            // Paint first, then the round trip: the other way round, drawing requests could still
            // be under way when FDrawn runs.
            FWindow->repaint();
            SyncWithX11Server();
        }
        deleteLater();
        FDrawn();
    }

private:
    QPointer<QWidget> FWindow;
    std::function<void()> FDrawn;
    QTimer FTimeout;
    bool FDone = false;
};

} // namespace

void ShowInFront(QWidget* window) {
    // Clears one bit only, so a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowDrawn(QWidget* window, int timeoutMs, QObject* context, std::function<void()> drawn) {
    window->show();
    auto* watch = new ExposureWatch(window, timeoutMs, context, std::move(drawn));
    // A window already exposed may send no further Expose event, and the watch would then wait for
    // its timeout.
    if (QWindow* handle = window->windowHandle(); !handle || handle->isExposed())
        QMetaObject::invokeMethod(watch, &ExposureWatch::Finish, Qt::QueuedConnection);
}
