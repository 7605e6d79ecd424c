#include "forms/NotifierLife.h"

#include "forms/AlarmSchedule.h"
#include "platform/Clock.h"
#include "platform/TickTimer.h"

#include <algorithm>

namespace {

using AlarmSchedule::kLeadMs;
using What = NotifierLife::Change::What;

TDateTime SystemWallClockAfterLead() {
    return FromQDateTime(Clock::LocalAfter(kLeadMs));
}

} // namespace

NotifierLife::NotifierLife(WallClockAfterLead afterLead)
    : FAfterLead(afterLead ? std::move(afterLead) : SystemWallClockAfterLead) {}

void NotifierLife::Setup(AlarmKind kind, TDateTime alarmTime) {
    FKind = kind;
    FAlarmTime = alarmTime;
}

void NotifierLife::SetRingSeconds(int ringSeconds) {
    // A hand-edited negative ringing time rings as "none" would.
    FRingTicks = std::max(ringSeconds, 0) * 2;
}

void NotifierLife::Arm(bool watches, TDateTime now) {
    FWatches = watches;
    if (watches) {
        FStage = Stage::Watching;
        FLastWatched = now;
    } else {
        FStage = Stage::Due;
    }
}

bool NotifierLife::InTriggerWindow(TDateTime now) const {
    return AlarmSchedule::InTriggerWindow(FKind, FAlarmTime, now);
}

NotifierLife::Change NotifierLife::Tick(TDateTime now) {
    switch (FStage) {
    case Stage::Created:
    case Stage::Finished:
        return {};
    case Stage::WaitingMinute:
        return WaitOutTheMinute(now);
    case Stage::Watching: {
        const Change watched = Watch(now);
        // Due in this very tick: it pops up now.
        return FStage == Stage::Due ? PopUp() : watched;
    }
    case Stage::Due:
        return PopUp();
    default:
        return Ring(now);
    }
}

NotifierLife::Change NotifierLife::PopUp() {
    FStage = Stage::Ringing;
    FTickCount = 1;
    return {What::PopUp};
}

NotifierLife::Change NotifierLife::Watch(TDateTime now) {
    const bool missed = AlarmSchedule::PassedUnseen(FKind, FAlarmTime, FLastWatched, now);
    FLastWatched = now;
    if (missed) {
        FStage = Stage::Passed;
        FTickCount = 1;
        // Shown as passed counts as its day's ring.
        if (FKind == akDaily || FKind == akWeekdays)
            FLastDay = AlarmSchedule::LatestOccurrenceDay(FAlarmTime, now);
        return {What::PopUpPassed};
    }
    if (FKind == akTimer) {
        const qint64 remaining = AlarmSchedule::TimerRemainingMs(FAlarmTime, FTimerStart, now);
        FRemaining = FromMs(remaining);
        if (remaining > 0)
            return CountDown(remaining);
    } else {
        // The wall clock half a second on, from the real instant: at the autumn change a wall-clock time
        // occurs twice, and only the instant tells which pass this is. Looked up only in the window.
        const TDateTime afterLead = InTriggerWindow(now) ? FAfterLead() : now;
        if (!AlarmSchedule::HasCome(FKind, FAlarmTime, now, afterLead, FLastDay))
            return SleepUntilTheWindowOpens(now);
    }
    FStage = Stage::Due;
    return {};
}

NotifierLife::Change NotifierLife::CountDown(qint64 remaining) {
    Change change{What::CountDown};
    change.remaining = AlarmSchedule::RemainingText(remaining);
    change.prepare = remaining <= kPrepareAheadMs;
    return change;
}

// Until the trigger window opens there is nothing for a tick to do: the alarm sleeps through the ticks
// that cannot bring its time (a change of the clock wakes it, see TickTimer), waking once
// kPrepareAheadMs before the window opens to get ready to ring.
NotifierLife::Change NotifierLife::SleepUntilTheWindowOpens(TDateTime now) const {
    Change change;
    const qint64 untilOpen = AlarmSchedule::MsUntilWindowOpens(FKind, FAlarmTime, now);
    if (untilOpen <= 0)
        return change;
    if (untilOpen > kPrepareAheadMs) {
        change.sleepMs = untilOpen - kPrepareAheadMs;
        return change;
    }
    change.prepare = AlarmSchedule::RingsAt(FKind, DateTimeMs(now) + untilOpen + kLeadMs);
    change.sleepMs = untilOpen;
    return change;
}

NotifierLife::Change NotifierLife::Ring(TDateTime now) {
    if (FTickCount > FRingTicks) {
        FStage = Stage::Ended;
        return {What::EndRinging};
    }
    // The preview has no alarm time to be late for: it rings when it is asked for.
    if (FWatches && AlarmSchedule::RingIsLate(FKind, FAlarmTime, now, FRingTicks * qint64(TickTimer::kIntervalMs))) {
        FStage = Stage::Passed;
        Change change{What::ShowPassed};
        change.cutShort = FTickCount > 1;
        return change;
    }
    Change change{What::Ring};
    change.firstRing = FTickCount == 1;
    // The red bell shows on the odd ticks, and each of them starts the sound: once a second.
    change.lit = FTickCount % 2 == 1;
    ++FTickCount;
    return change;
}

void NotifierLife::Stop() {
    FStage = Stage::Stopped;
}

NotifierLife::Change NotifierLife::CloseRepeating(TDateTime now) {
    FStage = Stage::WaitingMinute;
    return WaitOutTheMinute(now);
}

// A closed daily or weekday alarm must not ring again within its own minute: it sleeps until the
// minute is over and watches again at the first tick after it; an abort request ends the wait for good.
NotifierLife::Change NotifierLife::WaitOutTheMinute(TDateTime now) {
    if (FAbortRequested) {
        FStage = Stage::Finished;
        return {What::Finish};
    }
    if (InTriggerWindow(now)) {
        Change change;
        change.sleepMs = AlarmSchedule::MsUntilWindowCloses(FAlarmTime, now);
        return change;
    }
    FStage = Stage::Watching;
    FTickCount = 0;
    FLastWatched = now;
    return {What::WatchAgain};
}

bool NotifierLife::Ticks() const {
    return FStage == Stage::Watching || FStage == Stage::Due || FStage == Stage::Ringing ||
           FStage == Stage::WaitingMinute;
}
