#include "platform/desktop/DesktopInput.h"

#include "platform/TickTimer.h"
#include "platform/desktop/X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <chrono>
#include <time.h>

namespace {

// The X server stamps its events with its own milliseconds, which on a local server are those of the
// monotonic clock, modulo 2^32. A stamp that does not fit the moment it is read (a remote server, a
// faked clock) is taken as the moment it was read.
qint64 PressMoment(xcb_timestamp_t stamp) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint32 serverNow = quint32(qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
    const qint32 ago = qint32(serverNow - stamp);
    constexpr qint32 kLatestPlausibleMs = 10'000;
    return TickTimer::MonotonicMs() - (ago >= 0 && ago <= kLatestPlausibleMs ? ago : 0);
}

class RawInputWatch {
public:
    static RawInputWatch& Instance() {
        static RawInputWatch watch;
        return watch;
    }

    bool Start(std::function<void(qint64)> pressed) {
        FPressed = std::move(pressed);
        if (FConnection)
            return true;
        if (!X11Connection())
            return false;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
        const auto version = TakeReply(
            xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
        if (!extension || !extension->present || !version || version->major_version < 2) {
            xcb_disconnect(connection);
            return false;
        }
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
               XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_input_xi_select_events(connection, root, 1, &mask.head);
        xcb_flush(connection);
        FConnection = connection;
        FOpcode = extension->major_opcode;
        FNotifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, qApp);
        QObject::connect(FNotifier, &QSocketNotifier::activated, qApp, [this] { ReadPending(); });
        return true;
    }

    void ReadPending() {
        if (!FConnection)
            return;
        while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
            const auto owned = TakeReply(event);
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                continue;
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension != FOpcode)
                continue;
            if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS || generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
                const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
                if (FPressed)
                    FPressed(PressMoment(raw->time));
            }
        }
        if (xcb_connection_has_error(FConnection)) {
            // The display went away: the program ends with it; the watch only stops.
            delete FNotifier;
            FNotifier = nullptr;
            xcb_disconnect(FConnection);
            FConnection = nullptr;
        }
    }

private:
    std::function<void(qint64)> FPressed;
    xcb_connection_t* FConnection = nullptr;
    QSocketNotifier* FNotifier = nullptr;
    uint8_t FOpcode = 0;
};

} // namespace

namespace DesktopInput {

bool Watch(std::function<void(qint64 at)> pressed) {
    const bool watching = RawInputWatch::Instance().Start(std::move(pressed));
    // Xwayland tells only of the presses in X11 windows: those typed into the session's Wayland
    // programs go by unseen.
    const bool inWaylandSession =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    return watching && !inWaylandSession;
}

void ReadPending() {
    RawInputWatch::Instance().ReadPending();
}

} // namespace DesktopInput
