#include "platform/desktop/TrayIcon.h"

#include "platform/ProductName.h"
#include "platform/desktop/TrayPresence.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace {
// Which kind of tray Qt took for its tray icons when the first was made: it keeps it for the run. Qt
// asks the watcher as the first icon is made, and that icon is made only just after the watcher
// answered this program's own question (see Available), so this is the answer Qt got.
std::optional<bool> gQtTookStatusNotifier;
} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    FWasAvailable = Available();
    connect(&TrayPresence::Instance(), &TrayPresence::Changed, this, &TrayIcon::FollowTrays);
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() const {
    const TrayPresence& trays = TrayPresence::Instance();
    if (trays.ForTest())
        return *trays.ForTest();
    if (!gQtTookStatusNotifier) {
        // Qt asks the watcher whether a host is there as the first icon is made, and waits for the
        // answer on the window thread: a watcher that holds its name and has not answered this
        // program yet (busy at a login, or hung) would hold every alarm for the bus's 25 s. Until it
        // answers there is no tray to go into, as before a panel comes up.
        if (!trays.StatusNotifierWatcherAnswered())
            return false;
        return trays.StatusNotifierHost() || trays.XEmbedTray();
    }
    return *gQtTookStatusNotifier ? trays.StatusNotifierHost() : trays.XEmbedTray();
}

void TrayIcon::SetAvailableForTest(std::optional<bool> available) {
    TrayPresence::SetForTest(available);
}

void TrayIcon::FollowTrays() {
    const bool available = Available();
    if (FVisible && available && !FIcon)
        MakeIcon();
    const bool appeared = available && !FWasAvailable;
    FWasAvailable = available;
    if (appeared)
        emit Appeared();
}

// Qt asks the session bus for a StatusNotifierItem host as the icon is made, and uses the D-Bus tray
// for the whole run if there is one, the XEmbed tray otherwise.
void TrayIcon::MakeIcon() {
    if (!gQtTookStatusNotifier)
        gQtTookStatusNotifier = TrayPresence::Instance().StatusNotifierHost();
    FIcon = std::make_unique<QSystemTrayIcon>();
    FIcon->setIcon(QApplication::windowIcon());
    FIcon->setToolTip(QString::fromUtf16(kProductName));
    FIcon->setContextMenu(FMenu);
    connect(FIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit Click();
    });
    FIcon->setVisible(FVisible);
}

void TrayIcon::SetPopupMenu(QMenu* menu) {
    FMenu = menu;
    if (FIcon)
        FIcon->setContextMenu(menu);
}

void TrayIcon::SetVisible(bool visible) {
    FVisible = visible;
    if (FIcon)
        FIcon->setVisible(visible);
    else if (visible && Available())
        MakeIcon();
}
