#include "platform/widgets/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
    connect(this, &QSlider::valueChanged, this, &TrackBar::Change);
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    QSlider::keyPressEvent(event);
    if (event->isAccepted())
        emit Tracking();
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit Tracking();
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    emit Tracking();
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    const int before = value();
    QSlider::mouseMoveEvent(event);
    if (value() != before)
        emit Tracking();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    emit Tracking();
}
