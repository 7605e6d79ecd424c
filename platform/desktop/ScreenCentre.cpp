#include "platform/desktop/ScreenCentre.h"

#include "platform/desktop/X11Connection.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The window manager answers a request as it handles it, within a few round trips; one that offers the
// request and does not answer costs no more than this (50 ms) each time the window is shown.
constexpr int kFrameExtentsTries = 25;
constexpr std::chrono::milliseconds kFrameExtentsPause{2};

bool ManagerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const auto supported = TakeReply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, InternAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!supported)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// The frame (left, right, top, bottom) the manager will put around the unmapped window; none when it
// does not say.
QMargins FrameTheManagerWillDraw(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !ManagerOffers(connection, root, request))
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    for (int attempt = 0; attempt < kFrameExtentsTries; ++attempt) {
        const auto reply = GetProperty(connection, id, extents, XCB_ATOM_CARDINAL);
        if (!reply)
            return {};
        if (xcb_get_property_value_length(reply.get()) == 4 * int(sizeof(uint32_t))) {
            const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            return QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
        }
        std::this_thread::sleep_for(kFrameExtentsPause);
    }
    return {};
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = FrameTheManagerWillDraw(window);
    const QSize whole = window->size().grownBy(frame);
    const QPoint frameTopLeft = screen->availableGeometry().center() - QRect(QPoint(), whole).center();
    // Placed by its client area: Qt reads a window's position (move) as the frame's or the client
    // area's depending on whether it knows the frame yet.
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

// A window's show event comes before it is mapped: it is placed then.
class CentredWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous())
            CentreOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void CentreOnScreenWhenShown(QWidget* window) {
    window->installEventFilter(new CentredWhenShown(window));
}
