#pragma once

#include "platform/DateTime.h"
#include "storage/AlarmKind.h"

#include <QString>

#include <functional>

// The life of one alarm, with no window: when it waits, comes due, pops up, rings, ends, is stopped,
// is closed and waits out its minute, and watches again. The notification window owns one, hands it
// each tick of its timer and each press of its buttons, and carries out the change it is told of;
// what the change looks like on screen and sounds like is the window's.
class NotifierLife {
public:
    enum class Stage {
        Created,       // set up, not armed
        Watching,      // waits, hidden, for its alarm time
        Due,           // its time has come (the preview as soon as it is armed): pops up at the next tick
        Ringing,       // on screen, ringing its ticks (none for a ringing time of 0)
        Ended,         // on screen, its ringing time over
        Passed,        // on screen, silent: its time passed unseen, or its ring came too late
        Stopped,       // on screen, stopped by the user
        WaitingMinute, // a repeating alarm closed within its own minute, hidden until the minute is over
        Finished,      // closed for good: an abort ended its wait
    };

    // What a tick (or a press) changed, for the window to carry out.
    struct Change {
        enum class What {
            Nothing,     // still waiting
            CountDown,   // a timer counts down: the list shows Remaining
            PopUp,       // the alarm pops up
            PopUpPassed, // the alarm pops up as passed: its whole minute went by unseen
            Ring,        // one ringing tick: the red bell Lit or not, the sound started when lit
            EndRinging,  // the ringing time is over
            ShowPassed,  // a ring came later than its minute allows: it shows as passed
            WatchAgain,  // a closed repeating alarm's minute is over: back to its first state, watching
            Finish,      // an abort ended the wait of a closed alarm: its timer stops for good
        };
        Change() = default;
        Change(What kind) : what(kind) {}

        What what = What::Nothing;
        // The next tick that can change anything is this far ahead (0: the next one).
        qint64 sleepMs = 0;
        // The alarm is about to pop up: the window gets ready to ring.
        bool prepare = false;
        QString remaining; // CountDown
        bool lit = false;  // Ring
        // Ring: the first ringing tick (a timer's list row then shows no time left).
        bool firstRing = false;
        // ShowPassed: a ring of its own may still be playing.
        bool cutShort = false;
    };

    // The wall-clock time half a second of real time from now, looked up only in a trigger window.
    using WallClockAfterLead = std::function<TDateTime()>;
    explicit NotifierLife(WallClockAfterLead afterLead = {});

    // An alarm gets ready to ring this long before its trigger window opens.
    static constexpr qint64 kPrepareAheadMs = 30'000;

    void Setup(AlarmKind kind, TDateTime alarmTime);
    void SetRingSeconds(int ringSeconds);
    void SetTimerStart(TDateTime start) { FTimerStart = start; }
    // A notifier of the list watches for its time; the preview comes due at once.
    void Arm(bool watches, TDateTime now);

    Change Tick(TDateTime now);
    // Button1: the ringing stops.
    void Stop();
    // Button2 on a repeating alarm: it is closed and waits out its minute.
    Change CloseRepeating(TDateTime now);
    void RequestAbort() { FAbortRequested = true; }
    void UndoAbort() { FAbortRequested = false; }

    Stage CurrentStage() const { return FStage; }
    AlarmKind Kind() const { return FKind; }
    TDateTime AlarmTime() const { return FAlarmTime; }
    TDateTime TimerStart() const { return FTimerStart; }
    TDateTime Remaining() const { return FRemaining; }
    int RingTicks() const { return FRingTicks; }
    bool Waiting() const { return FStage == Stage::Watching; }
    // The ringing ticks handled since the pop-up, the pop-up counting as the first: 0 before it.
    int TickCount() const { return FTickCount; }
    bool AbortRequested() const { return FAbortRequested; }
    // The local day a daily or weekday alarm last rang or showed as passed (-1 before).
    qint64 LastDay() const { return FLastDay; }
    bool InTriggerWindow(TDateTime now) const;
    // Whether its timer is to tick: while it watches, is due, rings or waits out its minute.
    bool Ticks() const;

private:
    Change PopUp();
    Change Watch(TDateTime now);
    Change WaitOutTheMinute(TDateTime now);
    Change SleepUntilTheWindowOpens(TDateTime now) const;
    Change CountDown(qint64 remaining);
    Change Ring(TDateTime now);

    WallClockAfterLead FAfterLead;
    Stage FStage = Stage::Created;
    AlarmKind FKind = akOnce;
    TDateTime FAlarmTime = 0;
    TDateTime FTimerStart = 0;
    TDateTime FRemaining = 0;
    int FRingTicks = 0;
    int FTickCount = 0;
    bool FAbortRequested = false;
    // Whether it watched for a time (not the preview).
    bool FWatches = false;
    // When the alarm last watched for its time (0 before it is armed), to see a window that passed unseen.
    TDateTime FLastWatched = 0;
    // The local day a daily or weekday alarm last rang (or was shown as passed): it rings once a day,
    // whatever the clock does. Kept in memory only.
    qint64 FLastDay = -1;
};
