#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// The program's connection to the X server, or null when it does not run on X11 itself: other
// platforms (the offscreen one among them) may offer Qt's X11 interface without a connection of
// their own.
xcb_connection_t* X11Connection();

// Returns once the X server has handled every request the program sent before (a round trip); does
// nothing off X11.
void SyncWithX11Server();

// A reply (or an event) of the X server, which the caller owns and frees. Header-only: the program, the
// benchmarks' and the end-to-end tests' X tools share it.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> XcbReply<Reply> TakeReply(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

// The atom of a name (made if the server has none yet); XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto reply = TakeReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window's property of this type (its first 4 KiB), or null when the window is gone; a reply with
// no value when it has no such property.
inline XcbReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* connection, xcb_window_t window,
                                                      xcb_atom_t property, xcb_atom_t type) {
    return TakeReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
}
