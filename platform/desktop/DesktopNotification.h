#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The desktop's own notification of something the person must not miss (org.freedesktop.Notifications
// on the session bus): critical, so that the server keeps it until it is withdrawn, with an action that
// brings the thing it tells of to the front. An addition to a window that the desktop keeps from the
// front or from the focus (a Wayland compositor, a window manager's focus-stealing prevention), never
// a replacement; it takes no focus. Nothing blocks: without a notification server nothing is shown
// and nothing changes.
class DesktopNotification : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotification(QObject* parent = nullptr);
    // Withdrawn with it: a notification of the program never outlives what it tells of.
    ~DesktopNotification() override;

    // Shows it, or replaces the text of the one shown; activated runs when the person chooses it.
    void Show(const QString& summary, const QString& body, std::function<void()> activated);
    void Withdraw();
    bool Shown() const { return FWanted; }

private slots:
    void Invoked(uint id, const QString& action);
    void Closed(uint id, uint reason);
    void TokenGiven(uint id, const QString& token);

private:
    uint FId = 0;          // the server's id once it answered, 0 before
    bool FWanted = false;  // shown, and not withdrawn since
    bool FPending = false; // a Notify without an answer yet
    std::function<void()> FActivated;
};
