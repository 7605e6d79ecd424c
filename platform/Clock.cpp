#include "platform/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime> gSetTime;
}

namespace Clock {

QDateTime CurrentLocal() {
    return gSetTime ? *gSetTime : QDateTime::currentDateTime();
}

void SetForTest(const QDateTime& local) {
    gSetTime = local;
}

void AdvanceForTest(qint64 milliseconds) {
    gSetTime = CurrentLocal().addMSecs(milliseconds);
}

void UseSystemClock() {
    gSetTime.reset();
}

} // namespace Clock
