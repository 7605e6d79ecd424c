#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;

// The icon in the notification area, with the application's icon and name as its tooltip.
// Click is raised by a left click; the right button opens the pop-up menu.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    static bool IsAvailable();
    // Test seam: a desktop with (true) or without (false) a tray, whatever the platform says.
    static void SetAvailableForTest(std::optional<bool> available);
    void SetPopupMenu(QMenu* menu);
    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    QRect Geometry() const { return FIcon.geometry(); }

signals:
    void Click();

private:
    QSystemTrayIcon FIcon;
    bool FVisible = false;
};
