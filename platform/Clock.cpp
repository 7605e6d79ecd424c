/*
 * Serves the local time from gSetTime while it holds a value, else from the system's UTC time
 * shifted by a cached offset.
 */
#include "platform/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime> gSetTime;
Clock::LocalTimeCache gLocalTime;
} // namespace

namespace Clock {

QDateTime CurrentLocal() {
    return gSetTime ? *gSetTime : gLocalTime.Local(QDateTime::currentDateTimeUtc());
}

QDateTime LocalAfter(qint64 milliseconds) {
    const QDateTime utc = gSetTime ? gSetTime->toUTC() : QDateTime::currentDateTimeUtc();
    return utc.addMSecs(milliseconds).toLocalTime();
}

void SetForTest(const QDateTime& local) {
    gSetTime = local;
}

void AdvanceForTest(qint64 milliseconds) {
    // With no time set, this also freezes the clock, at the present plus the step.
    gSetTime = CurrentLocal().addMSecs(milliseconds);
}

void UseSystemClock() {
    gSetTime.reset();
}

QDateTime LocalTimeCache::Local(const QDateTime& utc) {
    const qint64 ms = utc.toMSecsSinceEpoch();
    // Rounds down rather than towards zero, so -1 ms falls in minute -1, not 0.
    const qint64 minute = ms / 60'000 - (ms % 60'000 < 0 ? 1 : 0);
    if (minute != FMinute) {
        FMinute = minute;
        FOffsetSeconds = utc.toLocalTime().offsetFromUtc();
    }
    return utc.toOffsetFromUtc(FOffsetSeconds);
}

} // namespace Clock
