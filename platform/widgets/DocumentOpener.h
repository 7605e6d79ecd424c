#pragma once

#include <QList>
#include <QUrl>

// Opens a document or a web address with the desktop's handler (the browser, the PDF viewer),
// without a shell. False when the desktop has no way to open it (no opener such as xdg-open); a
// handler that starts and then fails is not seen here.
bool OpenDocument(const QUrl& url);

// Test seam: while recording, the addresses are kept instead of being opened.
namespace DocumentOpenerScript {
void StartRecording();
// The real desktop again.
void StopRecording();
QList<QUrl> TakeOpened();
} // namespace DocumentOpenerScript
