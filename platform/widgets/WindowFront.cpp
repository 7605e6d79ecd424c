/*
 * Brings windows to the front, or shows them and waits in a local event loop until they are
 * exposed or the time runs out, then paints them and syncs with the X server.
 */
#include "platform/widgets/WindowFront.h"

#include "platform/widgets/X11Connection.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Ends a wait once the window has been exposed, after Qt has handled the exposure.
class ExposureWait : public QObject {
public:
    ExposureWait(QWindow* window, QEventLoop& loop) : FLoop(loop) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the window handles the event, so the quit is queued until after
        // that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(&FLoop, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop& FLoop;
};

} // namespace

void ShowInFront(QWidget* window) {
    // Only the minimised flag is cleared, so a maximised window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowDrawn(QWidget* window, int timeoutMs) {
    // Events handled during the wait may delete or hide the window.
    QPointer<QWidget> shown(window);
    window->show();
    if (QWindow* handle = window->windowHandle(); handle && !handle->isExposed()) {
        QEventLoop loop;
        ExposureWait wait(handle, loop);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!shown || !shown->isVisible())
        return;
    shown->repaint();
    SyncWithX11Server();
}
