#pragma once

#include "platform/InputRuns.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The program's rules for the person's keys and clicks, in one place, as a filter of every event of
// the application (installed by Application):
// - it records the person's presses, in the program's windows and, where the display tells, anywhere
//   on it (DesktopInput), as runs (InputRuns); where it does not (Wayland itself), a run that reaches a
//   window in its first moment is taken as one begun elsewhere;
// - a window that holds (UnseenWindowGuard) receives no key and no click;
// - a held Return's repeats press no button;
// - Enter presses the focused push button, as Space does (a main window's buttons otherwise ignore it);
// - a window that gets the focus back because another window of the program closed holds, as one
//   that appeared on its own does: the Returns typed to dismiss an alarm never press a command of the
//   window under it.
class InputPolicy : public QObject {
public:
    // A window of the program activated this soon after the active one went got the focus from it.
    static constexpr qint64 kFocusBackMs = 1000;

    static InputPolicy& Instance();

    // Starts the filter and the watch of the desktop's input; once, by Application.
    void Install();

    // A window takes the focus now, after every press the display has told so far.
    InputRuns::Focus FocusNow() const;
    // The question every guard asks: until when a window that took the focus takes nothing.
    qint64 HeldUntil(InputRuns::Focus focus, qint64 firstMomentMs) const;
    // Whether the person pressed a key or a mouse button within the last milliseconds.
    bool PressedWithin(qint64 milliseconds) const;
    // Now, on the clock of the presses and the guards (TickTimer::MonotonicMs).
    static qint64 NowMs();

    // Test seam: the clock of the presses and the guards stands still at its present reading until
    // moved on; UseRealClockForTest goes back to the monotonic clock.
    static void StopClockForTest();
    static void AdvanceClockForTest(qint64 milliseconds);
    static void UseRealClockForTest();
    // Test seam: a press the person made at this moment.
    void RecordPressForTest(qint64 at) { FRuns.Record(at); }
    // Test seam: forget every press.
    void ForgetPressesForTest() { FRuns = InputRuns(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    InputPolicy() = default;
    void WindowEvent(QWidget* window, QEvent* event);

    InputRuns FRuns;
    InputRuns::Sight FSight = InputRuns::Sight::Everywhere; // what the display tells of the presses
    QPointer<QWidget> FLastActive;                          // the window that last lost the activation, and when
    qint64 FLastActiveLeftAt = 0;
    qint64 FActiveWindowGoneAt = -1;           // when the last active window of the program was hidden
    QList<QPointer<QWidget>> FUnderGoneWindow; // the windows on screen then
};
