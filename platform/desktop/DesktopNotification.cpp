#include "platform/desktop/DesktopNotification.h"

#include "platform/ProductName.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr uchar kCritical = 2;
// How long the withdrawal at the program's end may wait for the bus: it must not hold the ending.
constexpr int kLastWithdrawalMs = 500;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

DesktopNotification::DesktopNotification(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(Invoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(Closed(uint, uint)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this, SLOT(TokenGiven(uint, QString)));
}

DesktopNotification::~DesktopNotification() {
    if (FId != 0) {
        QDBusMessage close = Call(QStringLiteral("CloseNotification"));
        close << FId;
        QDBusConnection::sessionBus().call(close, QDBus::Block, kLastWithdrawalMs);
    }
}

void DesktopNotification::Show(const QString& summary, const QString& body, std::function<void()> activated) {
    FActivated = std::move(activated);
    FWanted = true;
    if (FPending || !QDBusConnection::sessionBus().isConnected())
        return;
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kCritical));
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    notify << QString::fromUtf16(kProductName) << FId << QStringLiteral("nemoria") << summary << body
           << QStringList({QStringLiteral("default"), QStringLiteral("表示")}) << hints << qint32(0);
    FPending = true;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        FPending = false;
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return; // no notification server: the window alone tells
        FId = reply.value();
        // Withdrawn while the server had not answered yet.
        if (!FWanted)
            Withdraw();
    });
}

void DesktopNotification::Withdraw() {
    FWanted = false;
    if (FId == 0)
        return;
    QDBusMessage close = Call(QStringLiteral("CloseNotification"));
    close << FId;
    FId = 0;
    QDBusConnection::sessionBus().asyncCall(close);
}

void DesktopNotification::Invoked(uint id, const QString& action) {
    if (id != FId || id == 0 || action != u"default")
        return;
    if (FActivated)
        FActivated();
}

void DesktopNotification::Closed(uint id, uint) {
    if (id == FId && id != 0)
        FId = 0;
}

// The compositor lets a window take the focus only with a token that the server got for the person's
// choice (xdg-activation on Wayland): Qt reads it from the environment when the window asks.
void DesktopNotification::TokenGiven(uint id, const QString& token) {
    if (id == FId && id != 0)
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}
