#include "platform/TickTimer.h"

#include "platform/DateTime.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A sleeping timer counts as awake this close to its wake-up, so a tick on the system clock's grid just
// before it (the grid is the system clock's, the sleep the monotonic clock's) does not miss it.
constexpr qint64 kWakeToleranceMs = 50;
// After a tick the next one is at least this far away, even when the wake-up came late.
constexpr qint64 kMinGapMs = 100;
// Timers due this close together share a wake-up.
constexpr qint64 kShareMs = 2;
// The local time moving this much against the monotonic clock between two wake-ups is a change of the
// clock (set by hand or by the network, a zone or daylight-saving change, a suspend), not drift.
constexpr qint64 kClockMovedMs = 1'000;
// The longest single wait of the shared wake-up.
constexpr qint64 kLongestWaitMs = 24 * 3'600'000;

} // namespace

// The enabled timers by the time of their next tick, and the one wake-up they share.
struct TickSchedule {
    using Key = std::pair<qint64, quint64>; // due time, enabling order
    std::map<Key, TickTimer*> Queue;
    QTimer* WakeUp = nullptr;
    bool Waking = false;
    quint64 NextOrder = 0;
    std::optional<qint64> LocalOffset;      // the local time less the monotonic clock at the last wake-up
    std::optional<qint64> WakeInstant;      // while waking: the monotonic instant all its ticks happen at
    std::optional<qint64> WakeSystemOffset; // while waking: the system clock less the monotonic clock

    // The system clock less the monotonic clock: read once per wake-up, since the two millisecond
    // clocks read a moment apart may round to offsets a millisecond apart, which put timers due
    // together on grid points a millisecond apart.
    static qint64 SystemOffset() {
        const TickSchedule& schedule = Instance();
        if (schedule.WakeSystemOffset)
            return *schedule.WakeSystemOffset;
        return QDateTime::currentMSecsSinceEpoch() - TickTimer::MonotonicMs();
    }

    static TickSchedule& Instance() {
        static TickSchedule schedule;
        return schedule;
    }

    void Insert(TickTimer* timer) { Queue.emplace(Key{timer->FDueAt, timer->FOrder}, timer); }
    void Remove(TickTimer* timer) { Queue.erase(Key{timer->FDueAt, timer->FOrder}); }

    void ScheduleWakeUp() {
        if (Waking)
            return;
        if (!WakeUp) {
            WakeUp = new QTimer();
            WakeUp->setTimerType(Qt::PreciseTimer);
            WakeUp->setSingleShot(true);
            QObject::connect(WakeUp, &QTimer::timeout, [] { Instance().Wake(false); });
        }
        if (Queue.empty()) {
            WakeUp->stop();
            return;
        }
        // A date alarm months away would overflow the timer's int milliseconds (24.8 days), which
        // QTimer refuses: the wake-up comes after a day at most, finds nothing due and waits again.
        const qint64 wait = Queue.begin()->first.first - TickTimer::MonotonicMs();
        WakeUp->start(int(std::clamp<qint64>(wait, 0, kLongestWaitMs)));
    }

    // A real wake-up ticks the timers that are due; a test's wake-up ticks them all.
    void Wake(bool all) {
        // Every tick of this wake-up happens at one instant: the clock is read once for all of them.
        const NowSnapshot now;
        const qint64 monotonic = TickTimer::MonotonicMs();
        // Sleeps count in real time towards a time of the local clock: when that clock moves, every
        // sleeper ticks now and works out its sleep anew.
        const qint64 localOffset = DateTimeMs(Now()) - monotonic;
        const bool clockMoved = LocalOffset && std::abs(localOffset - *LocalOffset) > kClockMovedMs;
        LocalOffset = localOffset;
        // A tick may enable, disable or destroy timers (its own and others): work on a guarded list.
        std::vector<QPointer<TickTimer>> due;
        for (const auto& [key, timer] : Queue) {
            if (all || key.first <= monotonic + kShareMs || (clockMoved && timer->FSleepUntil != 0))
                due.emplace_back(timer);
            else if (!clockMoved)
                break;
        }
        struct WakingScope {
            explicit WakingScope(qint64 instant) {
                Instance().WakeSystemOffset = SystemOffset();
                Instance().Waking = true;
                Instance().WakeInstant = instant;
            }
            // The next wake-up is worked out once, after all the ticks, even if one of them throws.
            ~WakingScope() {
                Instance().Waking = false;
                Instance().WakeInstant.reset();
                Instance().WakeSystemOffset.reset();
                Instance().ScheduleWakeUp();
            }
        } scope(monotonic);
        for (const QPointer<TickTimer>& timer : due) {
            if (!timer || !timer->Enabled())
                continue;
            // The next tick of its phase, unless the tick itself puts the timer to sleep or away.
            timer->Requeue(timer->PhasePointFrom(monotonic + kMinGapMs));
            timer->Tick();
        }
    }
};

qint64 TickTimer::MonotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

TickTimer::TickTimer(QObject* parent) : QObject(parent) {}

TickTimer::~TickTimer() {
    SetEnabled(false);
}

qint64 TickTimer::PhasePointFrom(qint64 monotonic) const {
    qint64 offset = 0;
    if (FPhase == Phase::OwnStart) {
        offset = monotonic - FPhaseStart;
    } else {
        // The system clock's time at that moment, on its grid of whole and half seconds.
        offset = monotonic + TickSchedule::SystemOffset();
    }
    const qint64 past = ((offset % kIntervalMs) + kIntervalMs) % kIntervalMs;
    return past == 0 ? monotonic : monotonic + (kIntervalMs - past);
}

void TickTimer::Requeue(qint64 dueAt) {
    TickSchedule& schedule = TickSchedule::Instance();
    schedule.Remove(this);
    FDueAt = dueAt;
    schedule.Insert(this);
    schedule.ScheduleWakeUp();
}

void TickTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    TickSchedule& schedule = TickSchedule::Instance();
    FSleepUntil = 0;
    if (!enabled) {
        schedule.Remove(this);
        FEnabled = false;
        schedule.ScheduleWakeUp();
        return;
    }
    FEnabled = true;
    FOrder = schedule.NextOrder++;
    const qint64 now = MonotonicMs();
    FPhaseStart = now;
    FDueAt = FPhase == Phase::OwnStart ? now + kIntervalMs : PhasePointFrom(now + 1);
    schedule.Insert(this);
    schedule.ScheduleWakeUp();
}

void TickTimer::SleepFor(qint64 milliseconds) {
    if (!FEnabled)
        return;
    // Counted from the wake-up's instant, as the tick read the clock then: the ticks before this one
    // in the same wake-up (a hundred alarms building their windows) must not push its time back.
    FSleepUntil = TickSchedule::Instance().WakeInstant.value_or(MonotonicMs()) + milliseconds;
    Requeue(PhasePointFrom(std::max(FSleepUntil - kWakeToleranceMs, MonotonicMs() + kMinGapMs)));
}

qint64 TickTimer::RemainingSleepMs() const {
    return FSleepUntil == 0 ? 0 : std::max<qint64>(FSleepUntil - MonotonicMs(), 0);
}

void TickTimer::Tick() {
    FSleepUntil = 0;
    emit Timer();
}

void TickTimer::TickAllForTest() {
    TickSchedule::Instance().Wake(true);
}

int TickTimer::NextWakeUpMsForTest() {
    const QTimer* wakeUp = TickSchedule::Instance().WakeUp;
    return wakeUp && wakeUp->isActive() ? wakeUp->remainingTime() : -1;
}
