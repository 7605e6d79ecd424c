/*
 * Delays a callback through a single-shot timer, or reports the delay to an observer when one is
 * set.
 */
#include "platform/Pause.h"

#include <QTimer>

namespace {
std::function<void(int)> gObserver;
}

void PauseThen(QObject* context, int milliseconds, std::function<void()> then) {
    if (gObserver) {
        gObserver(milliseconds);
        // Still queued rather than called directly, so the caller finishes first, as with a real
        // pause.
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(then));
}

void SetPauseObserverForTest(std::function<void(int)> observer) {
    gObserver = std::move(observer);
}
