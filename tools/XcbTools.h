#pragma once

// What the X tools of the benchmark scripts (map_watch, bare_burst) and of the end-to-end tests
// (window_captures) share.
#include "platform/desktop/X11Connection.h"

#include <chrono>
#include <string>

// The wall clock in Unix milliseconds, as the scripts' `date` tells it.
inline long long UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A text property's value, as it is stored (UTF-8 for _NET_WM_NAME); empty if there is none.
inline std::string PropertyText(const xcb_get_property_reply_t* reply) {
    if (!reply)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)),
            static_cast<size_t>(xcb_get_property_value_length(reply))};
}

// The window's own _NET_WM_NAME, in UTF-8; empty if it has none.
inline std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmName,
                               xcb_atom_t utf8) {
    return PropertyText(GetProperty(connection, window, netWmName, utf8).get());
}
