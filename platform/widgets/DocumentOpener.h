#pragma once

#include <QList>
#include <QUrl>

// Opens a document or a web address with the desktop's handler (the browser, the PDF viewer),
// without a shell. Nothing is reported when the desktop cannot open it.
void OpenDocument(const QUrl& url);

// Test seam: while recording, the addresses are kept instead of being opened.
namespace DocumentOpenerScript {
void StartRecording();
QList<QUrl> TakeOpened();
} // namespace DocumentOpenerScript
