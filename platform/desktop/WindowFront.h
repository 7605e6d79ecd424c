#pragma once

#include <functional>

class QObject;
class QWidget;

// Shows a top-level window and brings it to the front: a hidden window appears, a minimised one is
// restored (the window manager may have minimised it, and without a taskbar it could not be found
// again), and it is raised and activated; then shown runs.
//
// On X11 the window manager weighs a window that maps or asks for the focus by the time of the user
// action it answers (focus-stealing prevention: GNOME's refuses a window older than the last key
// pressed elsewhere, stacks it below and tells the user it is "ready"). Qt stamps both with the last X
// event the program handled, which for an alarm or a tray's activation over D-Bus may be minutes old.
// So the server's time of now is fetched first, as GTK does for a window presented without an event:
// a change of a property of the window, whose notification carries the time and sets Qt's clock; the
// window is shown once Qt has taken it in, a round trip later. Elsewhere it is shown at once.
void ShowInFront(QWidget* window, std::function<void()> shown = {});

// The window was asked to come to the front and waits for the server's time.
bool ComingToFront(const QWidget* window);

// Whether a window brought to the front is kept from it: on Wayland itself, where no client may keep
// itself above others (a click elsewhere hides it), and where the focus it was given went to another
// program, or to a window of this one that came to the front before it (the window manager refused
// it, as focus-stealing prevention does).
bool KeptFromTheFront(const QWidget* window);

// Shows a window and reports once it is on screen drawn: the window system has shown it, it has been
// painted, and the window system has taken the painting in. On a loaded machine the window system
// may lag far behind the program, and a window shown only for a moment would otherwise reach the
// screen as an empty box, or not at all. Nothing waits: drawn runs from the event loop once the window
// is exposed, or after timeoutMs, or at once if the window goes away meanwhile; never once context
// is gone (whoever asked has stopped).
void ShowDrawn(QWidget* window, int timeoutMs, QObject* context, std::function<void()> drawn);
