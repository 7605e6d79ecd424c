#pragma once

#include <QObject>

// The half-second timer of a notification window: while enabled it raises Timer every 500 ms.
// All enabled tick timers share one precise wake-up: they wait in a queue ordered by the time of their
// next tick, the wake-up comes at the earliest of those times, and only the timers due then are
// touched, one after another in the order they were enabled, with the clock read once for all. A
// thousand waiting alarms cost one timer, and a wake-up costs what its due timers cost, not more.
// A timer enabled during a wake-up first ticks at a later one; one disabled or destroyed during it is
// not called.
//
// A timer's ticks keep a phase: the whole and half seconds of the system clock (a clock alarm, whose
// window opens half a second before a whole minute), or every 500 ms from the moment it was enabled
// (a countdown, so that its last second shows as it should). A timer whose next ticks would change
// nothing may sleep: it skips its ticks until the time it gives (real time), and resumes on its phase.
// When the local clock moves against real time between two wake-ups (it was set, the zone or daylight
// saving changed, the computer was suspended), every sleeper ticks at the next wake-up instead.
class TickTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 500;
    enum class Phase { SystemClock, OwnStart };

    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    // Takes effect the next time the timer is enabled.
    void SetPhase(Phase phase) { FPhase = phase; }
    bool Enabled() const { return FEnabled; }
    // Enabling or disabling ends a sleep.
    void SetEnabled(bool enabled);
    // The next tick comes at the first tick of the phase at least this many milliseconds from now.
    void SleepFor(qint64 milliseconds);
    // What is left of the sleep; 0 while awake.
    qint64 RemainingSleepMs() const;
    // When the next tick is due, in the schedule's monotonic milliseconds.
    qint64 DueAt() const { return FDueAt; }
    // Raises Timer, ending a sleep: the shared wake-up calls it.
    void Tick();

    // The schedule's monotonic clock, in milliseconds.
    static qint64 MonotonicMs();

    // Test seam: runs one wake-up now, with every enabled timer ticking, asleep or not, as on a plain
    // 500 ms timer.
    static void TickAllForTest();
    // Test seam: the milliseconds until the shared wake-up, or -1 when none is scheduled.
    static int NextWakeUpMsForTest();

signals:
    void Timer();

private:
    friend struct TickSchedule;
    // The first tick of the phase not before the given time.
    qint64 PhasePointFrom(qint64 monotonic) const;
    void Requeue(qint64 dueAt);

    Phase FPhase = Phase::SystemClock;
    bool FEnabled = false;
    qint64 FPhaseStart = 0; // when enabled, for Phase::OwnStart
    qint64 FSleepUntil = 0; // 0 while awake
    qint64 FDueAt = 0;
    quint64 FOrder = 0; // the enabling order, which breaks ties between timers due together
};
