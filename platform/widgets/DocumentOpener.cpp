#include "platform/widgets/DocumentOpener.h"

#include <QDesktopServices>

namespace {
bool gRecording = false;
QList<QUrl> gOpened;
} // namespace

void OpenDocument(const QUrl& url) {
    if (gRecording)
        gOpened.append(url);
    else
        QDesktopServices::openUrl(url);
}

namespace DocumentOpenerScript {

void StartRecording() {
    gRecording = true;
    gOpened.clear();
}

QList<QUrl> TakeOpened() {
    return std::exchange(gOpened, {});
}

} // namespace DocumentOpenerScript
