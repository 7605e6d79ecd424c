#include "platform/widgets/TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

namespace {

constexpr int kWheelNotch = 120;

bool IsScrollKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
    connect(this, &QSlider::valueChanged, this, &TrackBar::Change);
    // Every step the user makes (even one that cannot move past an end) comes through here, before
    // the value it sets.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { FStepped = true; });
}

template <typename Handler> bool TrackBar::Stepped(Handler handler) {
    FStepped = false;
    handler();
    return std::exchange(FStepped, false);
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    if (Stepped([&] { QSlider::keyPressEvent(event); }))
        emit Tracking();
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && IsScrollKey(event->key()) && isEnabled())
        emit Tracking();
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    // A press on the thumb only takes hold of it; a press on the channel steps at once.
    FMouseAction = true;
    if (Stepped([&] { QSlider::mousePressEvent(event); }) && !isSliderDown())
        emit Tracking();
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    QSlider::mouseMoveEvent(event);
    if (isSliderDown())
        emit Tracking();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (std::exchange(FMouseAction, false))
        emit Tracking();
}

// One level for each notch of the wheel (Qt's own handling would scroll three lines, that is a page).
void TrackBar::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint delta = event->angleDelta();
    FWheelDelta += delta.y() != 0 ? delta.y() : delta.x();
    const int steps = FWheelDelta / kWheelNotch;
    FWheelDelta %= kWheelNotch;
    if (steps == 0)
        return;
    const int before = value();
    for (int step = 0; step < std::abs(steps); ++step) {
        triggerAction(steps > 0 ? SliderSingleStepAdd : SliderSingleStepSub);
        emit Tracking();
    }
    if (value() != before)
        emit Tracking(); // the end of the scroll, which plays the level reached
}

// The repeated page steps while the mouse button is held on the channel.
void TrackBar::timerEvent(QTimerEvent* event) {
    if (Stepped([&] { QSlider::timerEvent(event); }))
        emit Tracking();
}
