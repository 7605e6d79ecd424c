#pragma once

#include <QSlider>

// A horizontal level slider with the classic track bar's two events: Change whenever the position
// changes (from the user or the program), and Tracking for every scroll step the user makes (keys,
// clicks on the channel, dragging), which ends with one more Tracking when the key or button is released.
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
};
