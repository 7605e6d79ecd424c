#pragma once

class QWidget;

// Shows a top-level window and brings it to the front: a hidden window appears, a minimised one is
// restored (the window manager may have minimised it, and without a taskbar it could not be found
// again), and it is raised and activated.
void ShowInFront(QWidget* window);

// Shows a window and returns once it is on screen drawn: the window system has shown it, it has been
// painted, and the window system has taken the painting in. On a loaded machine the window system
// may lag far behind the program, and a window shown only for a moment would otherwise reach the
// screen as an empty box, or not at all. Waits at most timeoutMs for the window to be shown; events
// are handled meanwhile.
void ShowDrawn(QWidget* window, int timeoutMs);
