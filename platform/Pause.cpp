#include "platform/Pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {
std::function<void(int)> gObserver;
}

void PauseWithEvents(int milliseconds) {
    if (gObserver) {
        QCoreApplication::processEvents();
        gObserver(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void SetPauseObserverForTest(std::function<void(int)> observer) {
    gObserver = std::move(observer);
}
