/*
 * Groups presses into runs as they are recorded, keeping just the latest run, from which the
 * queries are answered.
 */
#include "platform/InputRuns.h"

#include <algorithm>

void InputRuns::Record(qint64 at) {
    if (FLatest && at <= *FLatest)
        return;
    if (!FLatest || at - *FLatest >= kPauseMs) {
        FRunStart = at;
        FRunFirstPress = FPresses;
    }
    FLatest = at;
    ++FPresses;
}

qint64 InputRuns::HeldUntil(Focus focus, qint64 firstMomentMs, qint64 now, Sight sight) const {
    qint64 until = focus.At + firstMomentMs;
    const bool runUnderWay = FLatest && now - *FLatest < kPauseMs;
    // The press count settles a tie in time: a first press at 500 and a focus at 500 have equal
    // times, but press number 0 is below PressesBefore, 1.
    const bool begunBefore = FRunStart < focus.At || FRunFirstPress < focus.PressesBefore;
    const bool begunUnseen = sight == Sight::OwnWindowsOnly && FRunStart < focus.At + firstMomentMs;
    if (runUnderWay && (begunBefore || begunUnseen))
        until = std::max(until, *FLatest + kPauseMs);
    return until;
}

bool InputRuns::PressedWithin(qint64 milliseconds, qint64 now) const {
    return FLatest && now - *FLatest < milliseconds;
}
