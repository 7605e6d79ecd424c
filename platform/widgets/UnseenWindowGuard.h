#pragma once

#include "platform/InputRuns.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Keeps a window from acting on a key or a click its user could not yet have aimed at it: someone
// typing in an editor goes on typing words (Space, Return) as an alarm takes the focus, or presses
// Return to dismiss one window and once more as the next one gets the focus. While the window holds,
// InputPolicy gives it no key and no click, and its controls, where it names them, look disabled; the
// window itself still has the focus, so a screen reader speaks it at once. It holds as the policy
// says (InputRuns): for its first moment, and for as long as a run of presses that began before it
// took the focus goes on, however long that is. When it stops holding, the focus goes to the control
// that had it, or to the first enabled one.
//
// A window that appears on its own (an alarm, a box the program raises by itself) holds as it is shown
// and whenever it gets the focus again. A box that answers the person's own command holds only the run
// that opened it (the Return pressed once too often), with no first moment. Every other window holds
// when it gets the focus back because another window of the program closed (InputPolicy).
//
// The controls are the widgets inside one container: disabling the container disables them all, and
// enabling it again gives each the state its window set meanwhile (the window's own logic may enable
// or disable a button during the hold).
class UnseenWindowGuard : public QObject {
    Q_OBJECT
public:
    // As browsers wait before their security prompts take a click.
    static constexpr int kGraceMs = 1000;
    enum class Shown { OnItsOwn, AtTheUsersCommand, NotGuarded };

    UnseenWindowGuard(QWidget* window, QWidget* controls, Shown shown = Shown::OnItsOwn);
    ~UnseenWindowGuard() override;

    // The guard of a window, if it has one; Of makes one (holding only when the focus comes back).
    static UnseenWindowGuard* Find(const QWidget* window);
    static UnseenWindowGuard* Of(QWidget* window);

    bool Holding() const { return FHeld; }
    // The window got the focus because another window of the program closed.
    void FocusCameBack();
    // Ends the hold at once (the window is the user's own doing after all).
    void EndGrace();
    // Ends the hold if the policy says it is over by now; its timer calls it, and a test that moved the
    // policy's clock on.
    void AskAgain();

    // Test seam: the first moment of every guard made from now on; 0 guards nothing at all.
    static void SetGraceMsForTest(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hold(qint64 firstMomentMs);

    QWidget* FWindow;
    QPointer<QWidget> FControls;
    QPointer<QWidget> FFocused; // the control that had the focus when the hold began
    Shown FShown;
    bool FHeld = false;
    InputRuns::Focus FFocus;
    qint64 FFirstMomentMs = 0;
    QTimer FAskAgain;
};
