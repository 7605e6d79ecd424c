#pragma once

#include <functional>

class QObject;
class QWidget;

// Shows a top-level window and brings it to the front: a hidden window appears, a minimised one is
// restored (the window manager may have minimised it, and without a taskbar it could not be found
// again), and it is raised and activated.
void ShowInFront(QWidget* window);

// Shows a window and reports once it is on screen drawn: the window system has shown it, it has been
// painted, and the window system has taken the painting in. On a loaded machine the window system
// may lag far behind the program, and a window shown only for a moment would otherwise reach the
// screen as an empty box, or not at all. Nothing waits: drawn runs from the event loop once the window
// is exposed, or after timeoutMs, or at once if the window goes away meanwhile; never once context
// is gone (whoever asked has stopped).
void ShowDrawn(QWidget* window, int timeoutMs, QObject* context, std::function<void()> drawn);
