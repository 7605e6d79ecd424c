#pragma once

#include <Qt>

class QWidget;

// The caption buttons a window asked for (its minimise, maximise, close, help and menu hints), whoever
// draws them: as its flags say, or as they said before a title bar of its own took them over.
Qt::WindowFlags WantedCaptionButtons(const QWidget* window);
// Hands the window's caption buttons to a title bar of its own: they leave its flags (Qt drops the
// frameless hint of a window that asks for any title-bar button), which become frameless, and stay its
// wanted ones. A window whose controls are built again keeps them. Only these: its other flags are its
// own to change meanwhile (whether it takes the focus).
void TakeOverCaptionButtons(QWidget* window);
// Whether a title bar of the window's own draws its caption buttons.
bool CaptionButtonsTakenOver(const QWidget* window);

// Tells the window manager, in the Motif hints, exactly the caption buttons and functions a window
// has: moving always; minimising and closing where its flags ask for those buttons; resizing and
// maximising only for a window whose size is not fixed, and none of them for one without buttons
// (an alarm, the About box). Qt writes its own hints when it makes the native window: they allow
// resizing a window of fixed size, and everything to one without buttons, so that a manager that
// honours them drew a maximise that does nothing, or every button on an alarm. Called for every
// window as it is shown (WindowManagerHints); a window with a title bar of its own asks for no
// decoration and the functions of its own buttons. Does nothing off X11, for another frameless or a
// pop-up window, or for one not yet created. Where a manager ignores some of the hints (openbox and
// KWin add minimise), the window draws its own title bar (OwnTitleBar), and still answers the
// manager's requests by itself.
void ShowOnlyItsCaptionButtons(QWidget* window);
