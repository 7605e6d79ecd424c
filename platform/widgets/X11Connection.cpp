/*
 * Returns the xcb connection Qt itself uses, or null on any other platform.
 */
#include "platform/widgets/X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
