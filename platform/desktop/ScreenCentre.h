#pragma once

class QWidget;

// Places the window, each time it is shown, so that the whole of it, the window manager's frame
// included, is centred on the available area of its screen (which a panel that came after the program
// made smaller), as a centred window of the classic desktop is. The frame is asked of the window
// manager before the window is mapped (EWMH _NET_REQUEST_FRAME_EXTENTS): Qt knows it only after, and a
// window placed by its client area alone sat half a title bar low. Without an answer (no X11, a
// manager that does not offer it) the client area is centred. Call once the window's size and title
// bar are final.
void CentreOnScreenWhenShown(QWidget* window);
