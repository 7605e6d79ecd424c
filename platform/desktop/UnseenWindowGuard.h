#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Keeps a window that appears on its own over the user's work (an alarm, a box the program raises by
// itself) from acting on a key or a click its user could not yet have aimed at it: someone typing
// in an editor presses Return just as the window takes the focus, or clicks where its button appears.
// For a short while after the window is shown, and again after it gets the focus back, its controls
// take no key and no click and look disabled; the window itself still comes up with the focus, so a
// screen reader speaks it at once. When the while is over the focus goes to the control that had it,
// or to the first enabled one. A key held down from before (its repeats) never presses anything here:
// the application drops the repeats of Return and Enter on buttons and dialogs.
//
// The controls are the widgets inside one container: disabling the container disables them all, and
// enabling it again gives each the state its window set meanwhile (the window's own logic may enable
// or disable a button during the while).
class UnseenWindowGuard : public QObject {
    Q_OBJECT
public:
    // As browsers wait before their security prompts take a click.
    static constexpr int kGraceMs = 1000;

    UnseenWindowGuard(QWidget* window, QWidget* controls);

    bool Guarding() const { return FGrace.isActive(); }
    // Ends the while at once (the window is the user's own doing after all).
    void EndGrace();

    // Test seam: the length of the while for every guard made from now on; 0 guards nothing.
    static void SetGraceMsForTest(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartGrace();

    QWidget* FWindow;
    QPointer<QWidget> FControls;
    QPointer<QWidget> FFocus; // the control that had the focus when the while began
    QTimer FGrace;
};
