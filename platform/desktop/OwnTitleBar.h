#pragma once

#include <Qt>

class QWidget;

// Where the desktop would draw title-bar buttons a window does not have, the window draws a title bar
// of its own instead: its icon and title, and only the buttons its flags ask for (minimise, close;
// never maximise, as every window of the program has a fixed size); a drag on it moves the window.
// Under openbox and KWin it looks like the manager's own (WindowManagerLook): as high, in the screen's
// pixels whatever the program's scale, with its title font, alignment and colours, active or not.
// - On Wayland Qt draws the title bar itself, with minimise and maximise whatever the window asks for,
//   and a window minimised there is gone for good: no Wayland client can bring its own window back,
//   and an alarm minimised that way would never be seen again. Every window gets its own bar there.
// - On X11 a window without a minimise button (an alarm, the About box, the list window, a box) gets
//   it under the managers that add one whatever its hints say: openbox (it draws minimise, maximise
//   and close on every window with a title bar), KWin (it offers minimise on every window the keyboard
//   can switch to; the window types it spares are never given the focus). The manager then draws a
//   plain window, with no button and no title-bar menu of its own. The main window, which minimises into the tray,
//   keeps the manager's title bar (openbox draws a maximise on it that does nothing, as on every window of a fixed
//   size, whatever the program).
// Call once the window's flags, size and controls are set, before it is shown, and again whenever its
// controls are built anew; the window grows by the bar's height. Elsewhere it does nothing.
void UseOwnTitleBarWhereNeeded(QWidget* window);
