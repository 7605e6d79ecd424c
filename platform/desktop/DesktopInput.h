#pragma once

#include <QtGlobal>

#include <functional>

// Every key and mouse button the person presses anywhere on the display, whichever program has the
// focus: a window of the program that takes the focus must know whether the person was typing into
// an editor just then. On X11 the X server reports each press to whoever asks (XInput 2's raw events,
// on a connection of its own, so that Qt's own connection and its event selection stay as they are);
// through Xwayland only the presses in the session's X11 windows are; elsewhere (Wayland, offscreen)
// nothing is reported, and the program sees only the presses made in its own windows.
namespace DesktopInput {

// Calls pressed with the monotonic milliseconds (TickTimer::MonotonicMs) of each press, from the
// event loop, from now on. Returns whether the display reports every press, wherever it went.
bool Watch(std::function<void(qint64 at)> pressed);

// Reports at once the presses the server has sent so far, without waiting for the event loop: asked
// before a decision that depends on the latest press.
void ReadPending();

} // namespace DesktopInput
