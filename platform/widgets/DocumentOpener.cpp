#include "platform/widgets/DocumentOpener.h"

#include <QDesktopServices>

namespace {
bool gRecording = false;
QList<QUrl> gOpened;
} // namespace

bool OpenDocument(const QUrl& url) {
    if (!gRecording)
        return QDesktopServices::openUrl(url);
    gOpened.append(url);
    return true;
}

namespace DocumentOpenerScript {

void StartRecording() {
    gRecording = true;
    gOpened.clear();
}

void StopRecording() {
    gRecording = false;
}

QList<QUrl> TakeOpened() {
    return std::exchange(gOpened, {});
}

} // namespace DocumentOpenerScript
