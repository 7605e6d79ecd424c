#include "platform/TickTimer.h"

#include "platform/DateTime.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The enabled timers, in the order they were enabled, and the one wake-up they share.
struct Schedule {
    std::vector<TickTimer*> Enabled;
    QTimer* WakeUp = nullptr;
};

Schedule& TheSchedule() {
    static Schedule schedule;
    return schedule;
}

void WakeAll() {
    // Every tick of this wake-up happens at one instant: the clock is read once for all of them.
    const NowSnapshot now;
    // A tick may enable, disable or destroy timers (its own and others): work on a guarded copy.
    std::vector<QPointer<TickTimer>> due(TheSchedule().Enabled.begin(), TheSchedule().Enabled.end());
    for (const QPointer<TickTimer>& timer : due)
        if (timer && timer->Enabled())
            emit timer->Timer();
}

// The wake-ups fall on the whole and half seconds of the system clock. An alarm's trigger window opens
// 500 ms before its (whole-minute) time, so its first tick comes exactly then, and the pop-ups of many
// alarms due together have half a second to appear before their time.
void ScheduleNextWakeUp() {
    Schedule& schedule = TheSchedule();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    schedule.WakeUp->start(int(TickTimer::kIntervalMs - now % TickTimer::kIntervalMs));
}

void UpdateWakeUp() {
    Schedule& schedule = TheSchedule();
    if (!schedule.WakeUp) {
        schedule.WakeUp = new QTimer();
        schedule.WakeUp->setTimerType(Qt::PreciseTimer);
        schedule.WakeUp->setSingleShot(true);
        QObject::connect(schedule.WakeUp, &QTimer::timeout, [] {
            WakeAll();
            if (!TheSchedule().Enabled.empty())
                ScheduleNextWakeUp();
        });
    }
    if (schedule.Enabled.empty())
        schedule.WakeUp->stop();
    else if (!schedule.WakeUp->isActive())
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
    std::vector<TickTimer*>& list = TheSchedule().Enabled;
    if (enabled)
        list.push_back(this);
    else
        list.erase(std::find(list.begin(), list.end(), this));
    UpdateWakeUp();
}

void TickTimer::TickAllForTest() {
    WakeAll();
}
