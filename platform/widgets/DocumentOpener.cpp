#include "platform/widgets/DocumentOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {
bool gRecording = false;
QList<QUrl> gOpened;

// Qt's own opener hands the address to xdg-open as a detached process and reports success once
// it has started, so a desktop without a browser says nothing. Running xdg-open ourselves lets us
// see its exit code. The process is not parented: at quit it is left to finish on its own, as a
// detached one would be, rather than killed with the browser it may be waiting for.
bool OpenWithXdgOpen(const QUrl& url, const std::function<void()>& failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        failed();
    });
    process->start();
    return true;
}
} // namespace

void OpenDocument(const QUrl& url, std::function<void()> failed) {
    if (gRecording) {
        gOpened.append(url);
        return;
    }
    if (OpenWithXdgOpen(url, failed))
        return;
    // No xdg-open: Qt still knows $BROWSER and a few desktops' own openers.
    if (!QDesktopServices::openUrl(url))
        QTimer::singleShot(0, failed);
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
