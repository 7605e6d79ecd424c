#include "platform/TickTimer.h"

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
    // A tick may enable, disable or destroy timers (its own and others): work on a guarded copy.
    std::vector<QPointer<TickTimer>> due(TheSchedule().Enabled.begin(), TheSchedule().Enabled.end());
    for (const QPointer<TickTimer>& timer : due)
        if (timer && timer->Enabled())
            emit timer->Timer();
}

void UpdateWakeUp() {
    Schedule& schedule = TheSchedule();
    if (!schedule.WakeUp) {
        schedule.WakeUp = new QTimer();
        schedule.WakeUp->setTimerType(Qt::PreciseTimer);
        schedule.WakeUp->setInterval(TickTimer::kIntervalMs);
        QObject::connect(schedule.WakeUp, &QTimer::timeout, &WakeAll);
    }
    if (schedule.Enabled.empty())
        schedule.WakeUp->stop();
    else if (!schedule.WakeUp->isActive())
        schedule.WakeUp->start();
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
