#include "platform/TickTimer.h"

#include "platform/DateTime.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// A sleeping timer counts as awake this close to its wake-up, so a wake-up on the grid just before it
// (the grid is the system clock's, the sleep the monotonic clock's) does not miss it.
constexpr qint64 kWakeToleranceMs = 50;

// The enabled timers, in the order they were enabled, and the one wake-up they share.
struct Schedule {
    std::vector<TickTimer*> Enabled;
    QTimer* WakeUp = nullptr;
    bool Waking = false;
};

Schedule& TheSchedule() {
    static Schedule schedule;
    return schedule;
}

// Real time that neither clock changes nor the settable clock move.
qint64 MonotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void ScheduleNextWakeUp();

void WakeAll(bool honourSleep) {
    Schedule& schedule = TheSchedule();
    // Every tick of this wake-up happens at one instant: the clock is read once for all of them.
    const NowSnapshot now;
    const qint64 monotonic = MonotonicMs();
    // A tick may enable, disable or destroy timers (its own and others): work on a guarded copy.
    std::vector<QPointer<TickTimer>> due;
    for (TickTimer* timer : schedule.Enabled)
        if (!honourSleep || timer->WakeAt() <= monotonic + kWakeToleranceMs)
            due.emplace_back(timer);
    {
        // The next wake-up is worked out once, after all the ticks, even if one of them throws.
        struct Waking {
            Waking() { TheSchedule().Waking = true; }
            ~Waking() {
                TheSchedule().Waking = false;
                ScheduleNextWakeUp();
            }
        } waking;
        for (const QPointer<TickTimer>& timer : due)
            if (timer && timer->Enabled())
                timer->Tick();
    }
}

// The wake-ups fall on the whole and half seconds of the system clock. An alarm's trigger window opens
// 500 ms before its (whole-minute) time, so its first tick comes exactly then, and the pop-ups of many
// alarms due together have half a second to appear before their time. While every timer sleeps, the
// next wake-up is the earliest of their wake-ups.
void ScheduleNextWakeUp() {
    Schedule& schedule = TheSchedule();
    if (schedule.Waking || !schedule.WakeUp)
        return;
    if (schedule.Enabled.empty()) {
        schedule.WakeUp->stop();
        return;
    }
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (const TickTimer* timer : schedule.Enabled)
        earliest = std::min(earliest, timer->WakeAt());
    const qint64 sleep = std::max<qint64>(earliest - MonotonicMs(), 0);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The grid point nearest to the wake-up, and never now or before.
    qint64 at = (now + sleep + TickTimer::kIntervalMs / 2) / TickTimer::kIntervalMs * TickTimer::kIntervalMs;
    while (at <= now)
        at += TickTimer::kIntervalMs;
    schedule.WakeUp->start(int(at - now));
}

void UpdateWakeUp() {
    Schedule& schedule = TheSchedule();
    if (!schedule.WakeUp) {
        schedule.WakeUp = new QTimer();
        schedule.WakeUp->setTimerType(Qt::PreciseTimer);
        schedule.WakeUp->setSingleShot(true);
        QObject::connect(schedule.WakeUp, &QTimer::timeout, [] { WakeAll(true); });
    }
    ScheduleNextWakeUp();
}

} // namespace

TickTimer::TickTimer(QObject* parent) : QObject(parent) {}

TickTimer::~TickTimer() {
    SetEnabled(false);
}

void TickTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    FWakeAt = 0;
    std::vector<TickTimer*>& list = TheSchedule().Enabled;
    if (enabled)
        list.push_back(this);
    else
        list.erase(std::find(list.begin(), list.end(), this));
    UpdateWakeUp();
}

void TickTimer::SleepFor(qint64 milliseconds) {
    FWakeAt = MonotonicMs() + milliseconds;
    UpdateWakeUp();
}

qint64 TickTimer::RemainingSleepMs() const {
    return std::max<qint64>(FWakeAt - MonotonicMs(), 0);
}

void TickTimer::Tick() {
    FWakeAt = 0;
    emit Timer();
}

void TickTimer::TickAllForTest() {
    WakeAll(false);
}
