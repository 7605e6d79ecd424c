#pragma once

class QWidget;

// Tells the window manager, in the Motif hints, exactly the caption buttons and functions a window
// has: moving always; minimising and closing where its flags ask for those buttons; resizing and
// maximising only for a window whose size is not fixed, and none of them for one without buttons
// (an alarm, the About box). Qt writes its own hints when it makes the native window: they allow
// resizing a window of fixed size, and everything to one without buttons, so that a manager that
// honours them drew a maximise that does nothing, or every button on an alarm. Called for every
// window as it is shown (Application::notify); does nothing off X11, for a frameless or pop-up window,
// or for one not yet created. A manager that ignores some of the hints (openbox keeps minimise and
// close on every window) still has its requests handled by the window.
void ShowOnlyItsCaptionButtons(QWidget* window);
