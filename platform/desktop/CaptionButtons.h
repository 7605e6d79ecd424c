#pragma once

class QWidget;

// Tells the window manager, in the Motif hints, exactly the caption buttons and functions a window
// has: moving always; minimising and closing where its flags ask for those buttons; resizing and
// maximising only for a window whose size is not fixed, and none of them for one without buttons
// (an alarm, the About box). Qt writes its own hints when it makes the native window: they allow
// resizing a window of fixed size, and everything to one without buttons, so that a manager that
// honours them drew a maximise that does nothing, or every button on an alarm. Called for every
// window as it is shown (Application::notify); a window with a title bar of its own asks for no
// decoration and the functions of its own buttons. Does nothing off X11, for another frameless or a
// pop-up window, or for one not yet created. Where a manager ignores some of the hints (openbox and
// KWin add minimise), the window draws its own title bar (OwnTitleBar), and still answers the
// manager's requests by itself.
void ShowOnlyItsCaptionButtons(QWidget* window);
