#include "platform/desktop/WindowFront.h"

#include "platform/desktop/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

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

// The windows that wait for the server's time, and the notification that brings it: a change of the
// window's own property, which Qt's handling of the event takes as its clock.
class ServerTimeWait : public QObject, private QAbstractNativeEventFilter {
public:
    static ServerTimeWait& Instance() {
        static auto* wait = new ServerTimeWait();
        return *wait;
    }

    // False when the time cannot be asked for here (not on X11).
    bool Ask(QWidget* window, std::function<void()> then) {
        xcb_connection_t* connection = X11Connection();
        if (!connection || FAtom == XCB_ATOM_NONE)
            return false;
        const auto id = xcb_window_t(window->winId());
        Waiting& waiting = FWaiting[id];
        waiting.Window = window;
        waiting.Then.push_back(std::move(then));
        // Appending nothing changes no value but still notifies, stamped with the server's time.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, FAtom, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        // A notification that never comes must not keep the window away.
        QTimer::singleShot(kLongestWaitMs, this, [this, id] { Finish(id); });
        return true;
    }

    bool Waits(const QWidget* window) const {
        return std::any_of(FWaiting.begin(), FWaiting.end(),
                           [window](const auto& entry) { return entry.second.Window == window; });
    }

private:
    struct Waiting {
        QPointer<QWidget> Window;
        std::vector<std::function<void()>> Then;
    };
    // A round trip takes a millisecond; a server that takes this long is stuck, and the window is
    // shown with Qt's own time.
    static constexpr int kLongestWaitMs = 500;

    ServerTimeWait() {
        if (xcb_connection_t* connection = X11Connection()) {
            FAtom = InternAtom(connection, "_NEMORIA_SERVER_TIME");
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom == FAtom && FWaiting.count(notify->window)) {
            // Queued: Qt handles the notification, and with it the time, first.
            const xcb_window_t id = notify->window;
            QMetaObject::invokeMethod(
                this, [this, id] { Finish(id); }, Qt::QueuedConnection);
        }
        return false;
    }

    void Finish(xcb_window_t id) {
        const auto found = FWaiting.find(id);
        if (found == FWaiting.end())
            return;
        Waiting waiting = std::move(found->second);
        FWaiting.erase(found);
        if (!waiting.Window)
            return;
        for (auto& then : waiting.Then)
            then();
    }

    xcb_atom_t FAtom = XCB_ATOM_NONE;
    std::map<xcb_window_t, Waiting> FWaiting;
};

// A key pressed elsewhere between the time fetched and the window manager's decision still wins: the
// window is then refused (and below the focused one). It is asked for again with a new time, a few
// times, while the focus is in another program or on a window of this one that came to the front
// before it (the newest alarm is the one on top). A window the program opened since (a box it asks)
// keeps the focus it was given.
constexpr int kRefusalSeenMs = 300;
constexpr int kMostAsksAgain = 3;
const char* const kFrontOrder = "nemoriaFrontOrder";

bool OwesTheFocus(const QWidget* window) {
    if (!window->isVisible() || window->isActiveWindow())
        return false;
    const QWidget* focused = QApplication::activeWindow();
    if (!focused)
        return true;
    const quint64 before = focused->property(kFrontOrder).toULongLong();
    return before != 0 && before < window->property(kFrontOrder).toULongLong();
}

void AskForTheFocusIfRefused(QPointer<QWidget> window, int asksLeft) {
    if (!window || asksLeft == 0)
        return;
    QTimer::singleShot(kRefusalSeenMs, window, [window, asksLeft] {
        if (!OwesTheFocus(window))
            return;
        ServerTimeWait::Instance().Ask(window, [window, asksLeft] {
            if (!window || !OwesTheFocus(window))
                return;
            window->raise();
            window->activateWindow();
            AskForTheFocusIfRefused(window, asksLeft - 1);
        });
    });
}

void ShowInFrontNow(QWidget* window) {
    static quint64 order = 0;
    window->setProperty(kFrontOrder, ++order);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void ShowInFront(QWidget* window, std::function<void()> shown) {
    QPointer<QWidget> guarded(window);
    auto show = [guarded, shown = std::move(shown)] {
        if (!guarded)
            return;
        ShowInFrontNow(guarded);
        AskForTheFocusIfRefused(guarded, kMostAsksAgain);
        if (shown)
            shown();
    };
    if (!ServerTimeWait::Instance().Ask(window, show))
        show();
}

bool KeptFromTheFront(const QWidget* window) {
    return window->isVisible() && (QGuiApplication::platformName().startsWith(u"wayland") || OwesTheFocus(window));
}

bool ComingToFront(const QWidget* window) {
    return ServerTimeWait::Instance().Waits(window);
}

void ShowDrawn(QWidget* window, int timeoutMs, QObject* context, std::function<void()> drawn) {
    window->show();
    auto* watch = new ExposureWatch(window, timeoutMs, context, std::move(drawn));
    // A window already exposed may send no further Expose event, and the watch would then wait for
    // its timeout.
    if (QWindow* handle = window->windowHandle(); !handle || handle->isExposed())
        QMetaObject::invokeMethod(watch, &ExposureWatch::Finish, Qt::QueuedConnection);
}
