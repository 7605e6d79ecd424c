#pragma once

#include <xcb/xcb.h>

// The program's connection to the X server, or null when it does not run on X11 itself: other
// platforms (the offscreen one among them) may offer Qt's X11 interface without a connection of
// their own.
xcb_connection_t* X11Connection();

// Returns once the X server has handled every request the program sent before (a round trip); does
// nothing off X11.
void SyncWithX11Server();
