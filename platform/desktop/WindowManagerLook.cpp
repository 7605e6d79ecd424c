#include "platform/desktop/WindowManagerLook.h"

#include "platform/desktop/X11Connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QThread>

namespace {

xcb_window_t RootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

QString Utf8Property(xcb_connection_t* connection, xcb_window_t window, const char* name) {
    const auto value =
        GetProperty(connection, window, InternAtom(connection, name), InternAtom(connection, "UTF8_STRING"));
    if (!value)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(value.get())),
                             xcb_get_property_value_length(value.get()));
}

QString AskWindowManagerName(xcb_connection_t* connection) {
    const auto check = GetProperty(connection, RootWindow(connection),
                                   InternAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t))
        return {};
    return Utf8Property(connection, *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get())),
                        "_NET_WM_NAME");
}

// The 32-bit values of a window's property (atoms, windows, numbers; its first 1024).
QList<uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type) {
    const auto value = GetProperty(connection, window, InternAtom(connection, name), type);
    if (!value)
        return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
    return QList<uint32_t>(first, first + xcb_get_property_value_length(value.get()) / sizeof(uint32_t));
}

// The top of a window's frame extents (left, right, top, bottom), or 0 without them.
int FrameTop(xcb_connection_t* connection, xcb_window_t window) {
    const QList<uint32_t> extents = Cardinals(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    return extents.size() == 4 ? int(extents[2]) : 0;
}

// How high the manager's frame is above a window's contents, asked for a window that is never shown:
// openbox sets the frame extents of any window on request (_NET_REQUEST_FRAME_EXTENTS), within half a
// second or not at all.
int AskFrameTopOfAProbe(xcb_connection_t* connection) {
    const xcb_window_t root = RootWindow(connection);
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    int top = 0;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500 && (top = FrameTop(connection, probe)) == 0)
        QThread::msleep(10);
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return top;
}

// The frame top most of the managed windows have (KWin answers no request for a window it does not
// manage): the program's main window among them, and any other program's; 0 while none has a frame.
int FrameTopOfTheManagedWindows(xcb_connection_t* connection) {
    QMap<int, int> counts;
    for (const uint32_t window : Cardinals(connection, RootWindow(connection), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        if (const int top = FrameTop(connection, window); top > 0)
            ++counts[top];
    int common = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (common == 0 || count.value() > counts.value(common))
            common = count.key();
    return common;
}

int AskFrameTopHeight(xcb_connection_t* connection) {
    const QList<uint32_t> supported = Cardinals(connection, RootWindow(connection), "_NET_SUPPORTED", XCB_ATOM_ATOM);
    // A manager that left the request unanswered once is not waited for again, window after window.
    static bool requestUnanswered = false;
    if (!requestUnanswered && supported.contains(InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS"))) {
        if (const int top = AskFrameTopOfAProbe(connection); top > 0)
            return top;
        requestUnanswered = true;
    }
    return FrameTopOfTheManagedWindows(connection);
}

// A settings file's text, read whole; empty when there is none.
QString FileText(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A KDE settings file as KDE reads it: the system's, then the user's over it.
QString KdeSettings(const QString& name) {
    QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, name);
    QString text;
    for (auto path = paths.crbegin(); path != paths.crend(); ++path)
        text += FileText(*path) + u'\n';
    return text;
}

TitleBarLook OpenboxLook(xcb_connection_t* connection) {
    // The files the running openbox read: it names its settings file and its theme on the root window.
    QString rcPath = Utf8Property(connection, RootWindow(connection), "_OB_CONFIG_FILE");
    if (rcPath.isEmpty())
        rcPath = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("openbox/rc.xml"));
    const QString rcXml = FileText(rcPath);
    QString theme = Utf8Property(connection, RootWindow(connection), "_OB_THEME");
    if (theme.isEmpty())
        theme = OpenboxThemeName(rcXml);
    QString themerc;
    // A theme is a folder's name, never a path elsewhere.
    if (!theme.isEmpty() && !theme.contains(u'/') && theme != u".." && theme != u".") {
        const QString file = QStringLiteral("themes/%1/openbox-3/themerc").arg(theme);
        // Where openbox looks: the user's data folder, ~/.themes, the system's data folders.
        QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + file;
        if (!QFile::exists(path))
            path = QDir::homePath() + QStringLiteral("/.") + file;
        if (!QFile::exists(path))
            path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
        themerc = FileText(path);
    }
    return OpenboxTitleBarLook(rcXml, themerc);
}

// The dots per inch the desktop's programs draw their fonts at (Xft.dpi in the X resources), which the
// manager's font sizes in points mean; 96 where it sets none.
qreal FontDpi(xcb_connection_t* connection) {
    const auto resources = GetProperty(connection, RootWindow(connection), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    if (resources) {
        const QString text = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(resources.get())),
                                                 xcb_get_property_value_length(resources.get()));
        for (const QString& line : text.split(u'\n'))
            if (line.startsWith(u"Xft.dpi:"))
                if (const qreal dpi = line.mid(8).trimmed().toDouble(); dpi > 0)
                    return dpi;
    }
    return 96;
}

} // namespace

QString WindowManagerName() {
    static QString manager;
    if (manager.isEmpty())
        if (xcb_connection_t* connection = X11Connection())
            manager = AskWindowManagerName(connection);
    return manager;
}

std::optional<ManagerTitleBar> WindowManagerTitleBar() {
    static std::optional<ManagerTitleBar> read;
    const QString manager = WindowManagerName();
    xcb_connection_t* connection = X11Connection();
    if (!connection || (manager != u"Openbox" && manager != u"KWin"))
        return {};
    if (!read) {
        ManagerTitleBar bar;
        bar.Look = manager == u"Openbox" ? OpenboxLook(connection)
                                         : KWinTitleBarLook(KdeSettings(QStringLiteral("kdeglobals")),
                                                            KdeSettings(QStringLiteral("breezerc")));
        bar.FontDpi = FontDpi(connection);
        read = bar;
    }
    // Asked again until known: at a login no window may have a frame yet.
    if (read->HeightPx == 0)
        read->HeightPx = AskFrameTopHeight(connection);
    return read;
}
