#pragma once

class QWidget;

// On Wayland Qt draws a window's title bar itself, with minimise and maximise buttons whatever the
// window asks for, and a window minimised there is gone for good: no Wayland client can bring its own
// window back, and an alarm minimised that way would never be seen again. There the window gets a
// title bar of its own instead: its icon and title, and only the buttons its flags ask for (minimise,
// close; never maximise, as every window of the program has a fixed size); a drag on it moves the
// window. Call once the window's flags, size and controls are set, before it is shown, and again
// whenever its controls are built anew; the window grows by the bar's height. Elsewhere it does
// nothing.
void UseOwnTitleBarOnWayland(QWidget* window);
