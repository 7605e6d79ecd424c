#pragma once

#include <QObject>

// The half-second timer of a notification window: while enabled it raises Timer every 500 ms.
// All enabled tick timers share one precise wake-up, on the whole and half seconds of the clock, and
// are called one after another in the order they were enabled, with the clock read once for all: a
// thousand waiting alarms cost one timer, not a thousand. A timer enabled during a wake-up first
// ticks at the next one; one disabled or destroyed during it is not called.
//
// A timer whose next ticks would change nothing may sleep: it skips the wake-ups until the time it
// gives (real time, which no clock change stretches), and while all timers sleep nothing wakes up.
class TickTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 500;

    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    bool Enabled() const { return FEnabled; }
    // Enabling or disabling ends a sleep.
    void SetEnabled(bool enabled);
    // The next tick comes at the first wake-up at least this many milliseconds from now.
    void SleepFor(qint64 milliseconds);
    // Where a sleep ends, in the schedule's monotonic milliseconds; 0 while awake.
    qint64 WakeAt() const { return FWakeAt; }
    // What is left of the sleep; 0 while awake.
    qint64 RemainingSleepMs() const;
    // Raises Timer, ending a sleep: the shared wake-up calls it.
    void Tick();

    // Test seam: runs one wake-up now, with every enabled timer ticking, asleep or not, as on a plain
    // 500 ms timer.
    static void TickAllForTest();

signals:
    void Timer();

private:
    bool FEnabled = false;
    qint64 FWakeAt = 0;
};
