#pragma once

#include <QObject>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

// The icon in the notification area, with the application's icon and name as its tooltip.
// Click is raised by a left click; the right button opens the pop-up menu.
//
// The icon goes into whichever tray exists when it is first asked for while one is there: a
// StatusNotifierItem panel or an XEmbed tray. Qt settles that choice once per process, when its first
// tray icon is made, so none is made before a tray is there: an icon asked for without a tray appears
// when one comes up.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // A tray that this icon can go into is there now.
    bool Available() const;
    // Test seam: a desktop with (true) or without (false) a tray, whatever the desktop says.
    static void SetAvailableForTest(std::optional<bool> available);
    void SetPopupMenu(QMenu* menu);
    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }

signals:
    void Click();
    // A tray came up where there was none to go into.
    void Appeared();

private:
    void FollowTrays();
    void MakeIcon();

    std::unique_ptr<QSystemTrayIcon> FIcon;
    QMenu* FMenu = nullptr;
    bool FVisible = false;
    bool FWasAvailable = false;
};
