#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <optional>
#include <xcb/xcb.h>

// Which trays the desktop offers right now, followed as they come and go: a StatusNotifierItem panel
// on the session bus (a watcher with a registered host) and an XEmbed tray window on X11. At a login
// the program may start before the panel; both are watched through their events, never polled.
class TrayPresence : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static TrayPresence& Instance();

    bool StatusNotifierHost() const { return FStatusNotifierHost; }
    // Whether the watcher has answered the latest question, or there is none to ask: a watcher that
    // holds its name and has not answered yet may be busy (at a login) or hung.
    bool StatusNotifierWatcherAnswered() const { return !FHostQuestionOpen; }
    bool XEmbedTray() const { return FXEmbedTray; }
    // Test seam: a desktop with (true) or without (false) a tray of either kind, whatever the desktop
    // says; setting it raises Changed.
    static void SetForTest(std::optional<bool> present);
    std::optional<bool> ForTest() const { return FForTest; }

signals:
    void Changed();

private:
    TrayPresence();
    void WatchStatusNotifierWatcher();
    void WatchXEmbedTray();
    Q_SLOT void ReadStatusNotifierHost();
    void ReadXEmbedTray();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    bool FStatusNotifierHost = false;
    quint64 FHostQuestion = 0;      // the latest question to the watcher
    bool FHostQuestionOpen = false; // and it has not been answered
    bool FXEmbedTray = false;
    xcb_atom_t FTraySelection = XCB_ATOM_NONE;
    int FSelectionNotifyEvent = -1; // the X server's number for XFixes' selection notify, once asked
    std::optional<bool> FForTest;
};
