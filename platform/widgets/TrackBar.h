#pragma once

#include <QSlider>

// A horizontal level slider with the classic track bar's two events: Change whenever the position
// changes (from the user or the program), and Tracking for every scroll notification the user causes,
// after the Change it brought, if any:
// - a key (arrows, page keys, Home, End): one on the press (and each repeat), one more on the release;
// - a click on the channel: one per page step (held, it repeats), one more on the release;
// - the thumb: nothing on the press, one for every mouse move while it is dragged (whether or not the
//   level moved), one more on the release;
// - the wheel: one per notch, a level each, and one more that ends it.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }

signals:
    void Change();
    void Tracking();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs an event of the base class and reports whether it made a scroll step.
    template <typename Handler> bool Stepped(Handler handler);

    bool FStepped = false;
    bool FMouseAction = false;
    int FWheelDelta = 0; // what is left of a notch, from a wheel that turns in finer steps
};
