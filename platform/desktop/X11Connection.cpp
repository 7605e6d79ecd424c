/*
 * Finds Qt's xcb connection and makes a round trip on it: the focus is asked only for the reply,
 * which follows all earlier requests.
 */
#include "platform/desktop/X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void SyncWithX11Server() {
    if (xcb_connection_t* connection = X11Connection())
        TakeReply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
