#pragma once

#include <QtGlobal>

#include <optional>

// The person's presses (keys and mouse buttons, anywhere on the desktop) as runs: presses that follow
// one another with less than a pause between them make one run. Someone typing into an editor, or
// pressing Return to dismiss one window after another, makes one long run however long they go on.
//
// A window that took the focus at a moment the person did not ask for (it appeared on its own, or got
// the focus back because another window of the program closed) must not act on a press the person
// aimed elsewhere: nothing in its first moment, and nothing of a run that began before it took the
// focus, until that run has paused. Someone who starts pressing only after the window came is served
// as soon as the first moment is over. Times are monotonic milliseconds.
class InputRuns {
public:
    // A run ends when the person has pressed nothing for this long.
    static constexpr qint64 kPauseMs = 1000;

    // What the display tells of the person's presses: every one, wherever it went (X11), or only those
    // made in the program's own windows (Wayland itself), where a run the person began in another
    // program shows first as the presses that reach the window once it has the focus.
    enum class Sight { Everywhere, OwnWindowsOnly };

    // The moment a window took the focus: when, and how many presses had been recorded by then (a press
    // recorded at the same millisecond, the one whose handler opened the window, came before it).
    struct Focus {
        qint64 At = 0;
        quint64 PressesBefore = 0;
    };

    // A press at this moment. A press older than the latest one is already covered by the runs.
    void Record(qint64 at);
    Focus FocusAt(qint64 at) const { return {at, FPresses}; }

    // Until when a window that took the focus takes nothing, as far as the presses recorded by now tell:
    // the end of its first moment, or later while the run under way at now began before the focus (its
    // latest press plus the pause). Where only the program's own presses are seen, a run that began in
    // the first moment counts as begun before: it may have begun in another program, and the person
    // could not yet have aimed it at the window. The window may act at now when this is not after now;
    // a press recorded later can only move it on.
    qint64 HeldUntil(Focus focus, qint64 firstMomentMs, qint64 now, Sight sight = Sight::Everywhere) const;

    // Whether a press came within the milliseconds before now.
    bool PressedWithin(qint64 milliseconds, qint64 now) const;

private:
    std::optional<qint64> FLatest;
    qint64 FRunStart = 0;
    quint64 FPresses = 0;       // recorded so far
    quint64 FRunFirstPress = 0; // the number of the run's first press
};
