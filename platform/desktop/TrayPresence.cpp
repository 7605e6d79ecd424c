#include "platform/desktop/TrayPresence.h"

#include "platform/desktop/X11Connection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <memory>
#include <utility>
#include <xcb/xfixes.h>

namespace {
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A panel that has not answered is a panel not there yet, but a late answer still counts: at a login a
// busy watcher answers seconds after it took its name (KDE's, in kded, while it loads its other
// modules), and announces nothing later, so a question given up on was never asked again. The question
// waits without holding anything; one that the bus gives up on is asked again.
constexpr int kWatcherTimeoutMs = 25000;

} // namespace

TrayPresence& TrayPresence::Instance() {
    static TrayPresence* presence = new TrayPresence();
    return *presence;
}

TrayPresence::TrayPresence() {
    WatchStatusNotifierWatcher();
    WatchXEmbedTray();
}

void TrayPresence::SetForTest(std::optional<bool> present) {
    Instance().FForTest = present;
    emit Instance().Changed();
}

// A panel counts once its host has registered with the watcher: a watcher alone shows no item.
void TrayPresence::WatchStatusNotifierWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayPresence::ReadStatusNotifierHost);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(signal), this,
                    SLOT(ReadStatusNotifierHost()));
    ReadStatusNotifierHost();
}

// Asked without waiting: a session bus that hangs must never hold the window thread, and with it every
// alarm. A watcher that is not there answers with an error, which counts as no host; of replies that
// cross, only the latest question's counts. KDE's watcher says it has a host from its start and never
// announces one, so its answer to the question asked as it takes its name is the only word it gives.
void TrayPresence::ReadStatusNotifierHost() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const quint64 question = ++FHostQuestion;
    FHostQuestionOpen = true;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(get, kWatcherTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, question] {
        pending->deleteLater();
        if (question != FHostQuestion)
            return;
        const QDBusMessage reply = pending->reply();
        if (reply.type() == QDBusMessage::ErrorMessage &&
            (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
             reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))) {
            ReadStatusNotifierHost();
            return;
        }
        const bool host = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                          reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
        const bool wasOpen = std::exchange(FHostQuestionOpen, false);
        if (host == FStatusNotifierHost && !wasOpen)
            return;
        FStatusNotifierHost = host;
        emit Changed();
    });
}

// An XEmbed tray is the owner of the selection _NET_SYSTEM_TRAY_S<screen>. XFixes tells of every new
// owner, and of an owner's window or client going away, as the selection changes.
void TrayPresence::WatchXEmbedTray() {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    TakeReply(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
    // The display's default screen, as DISPLAY names it (":0.1" is screen 1).
    int screenNumber = 0;
    int displayNumber = 0;
    char* host = nullptr;
    if (xcb_parse_display(qgetenv("DISPLAY").constData(), &host, &displayNumber, &screenNumber))
        TakeReply(host);
    else
        screenNumber = 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
    FTraySelection = InternAtom(connection, name.constData());
    if (FTraySelection == XCB_ATOM_NONE)
        return;
    FSelectionNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    xcb_xfixes_select_selection_input(connection, root, FTraySelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    QCoreApplication::instance()->installNativeEventFilter(this);
    ReadXEmbedTray();
}

void TrayPresence::ReadXEmbedTray() {
    xcb_connection_t* connection = X11Connection();
    const auto owner = TakeReply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, FTraySelection), nullptr));
    const bool tray = owner && owner->owner != XCB_WINDOW_NONE;
    if (tray == FXEmbedTray)
        return;
    FXEmbedTray = tray;
    emit Changed();
}

bool TrayPresence::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != FSelectionNotifyEvent)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection == FTraySelection)
        ReadXEmbedTray();
    return false;
}
