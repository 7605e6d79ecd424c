/*
 * Lets QLabel handle each press or release first, then emits the signal.
 */
#include "platform/widgets/ClickLabel.h"

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit MouseDown();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit MouseUp();
}
