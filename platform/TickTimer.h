#pragma once

#include <QObject>

// The half-second timer of a notification window: while enabled it raises Timer every 500 ms.
// All enabled tick timers share one precise wake-up, on the whole and half seconds of the clock, and
// are called one after another in the order they were enabled, with the clock read once for all: a
// thousand waiting alarms cost one timer, not a thousand. A timer enabled during a wake-up first
// ticks at the next one; one disabled or destroyed during it is not called.
class TickTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 500;

    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    // Test seam: runs one wake-up now, as the shared timer would.
    static void TickAllForTest();

signals:
    void Timer();

private:
    bool FEnabled = false;
};
