#include "platform/widgets/Memo.h"

#include <QEvent>
#include <QScrollBar>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // The strip below the last whole line takes the text's background, not the frame's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QPalette handle = verticalScrollBar()->palette();
    handle.setColor(QPalette::Button, handle.color(QPalette::Button).darker(125));
    verticalScrollBar()->setPalette(handle);
}

void Memo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    ShowWholeLines();
}

void Memo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ShowWholeLines();
}

// The text area ends below its last whole line (after the top margin); what is left stays empty.
void Memo::ShowWholeLines() {
    const int line = fontMetrics().lineSpacing();
    const int margin = int(document()->documentMargin());
    const int height = this->height() - 2 * frameWidth();
    const int lines = std::max(1, (height - margin) / line);
    const int left = std::max(0, height - lines * line - margin);
    if (viewportMargins().bottom() != left)
        setViewportMargins(0, 0, 0, left);
}
