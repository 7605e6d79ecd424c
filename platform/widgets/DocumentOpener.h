#pragma once

#include <QList>
#include <QUrl>

#include <functional>

// Opens a document or a web address with the desktop's handler (the browser, the PDF viewer),
// without a shell. `failed` runs, later and on the event loop, when the desktop could not open it:
// no opener at all, or an xdg-open that found no browser or viewer (it then ends with a failure
// code after the handler it tried). A handler that opens the page and much later exits with an
// error is counted as a failure too; xdg-open cannot tell the two apart.
void OpenDocument(const QUrl& url, std::function<void()> failed);

// Test seam: while recording, the addresses are kept instead of being opened.
namespace DocumentOpenerScript {
void StartRecording();
// The real desktop again.
void StopRecording();
QList<QUrl> TakeOpened();
} // namespace DocumentOpenerScript
