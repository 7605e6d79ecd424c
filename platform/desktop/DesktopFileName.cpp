/*
 * Writes the application's desktop file name, as UTF-8, into two properties of an X11 window,
 * replacing any earlier value.
 */
#include "platform/desktop/DesktopFileName.h"

#include "platform/desktop/X11Connection.h"

#include <QGuiApplication>
#include <QWidget>

void NameDesktopFile(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    // The created check must precede winId(), which would otherwise force a native window into
    // being.
    if (!connection || name.isEmpty() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // Looked up on the first call that gets this far, then reused.
    static const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    static const xcb_atom_t gtk = InternAtom(connection, "_GTK_APPLICATION_ID");
    static const xcb_atom_t kde = InternAtom(connection, "_KDE_NET_WM_DESKTOP_FILE");
    const auto id = xcb_window_t(window->winId());
    for (const xcb_atom_t property : {gtk, kde})
        if (property != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8, 8, uint32_t(name.size()),
                                name.constData());
}
