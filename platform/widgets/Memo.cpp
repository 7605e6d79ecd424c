#include "platform/widgets/Memo.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // The box itself paints the text's background, under its frame; the text area on top paints only
    // the text. Its own background would cover the frame's top and right lines at a scale such as 1.5,
    // and the strip below the last whole line would keep the frame's colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(false);
    QPalette handle = verticalScrollBar()->palette();
    handle.setColor(QPalette::Button, handle.color(QPalette::Button).darker(125));
    verticalScrollBar()->setPalette(handle);
}

// The style's frame loses its top and right lines at a fractional scale such as 1.5 (they fall on
// half pixels); one device pixel wide lines in the frame's colour, drawn after it, are always whole.
bool Memo::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && frameShape() != QFrame::NoFrame) {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Window).darker(140));
        pen.setCosmetic(true);
        painter.setPen(pen);
        const qreal half = 0.5 / devicePixelRatioF();
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
    return handled;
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
