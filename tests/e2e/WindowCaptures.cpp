// Captures, from outside the program, every window of the given title while it is on screen, and
// prints one line per capture: "WINDOW drawn", or "WINDOW undrawn" when it is mapped but does not
// show its drawing yet. One process polling every 20 ms keeps up on a loaded
// machine, where a shell loop of X tools falls seconds behind.
//   window_captures TITLE TIMEOUT_SECONDS
// Prints "ready" once it is connected, then captures until killed or until the timeout.
#include "tools/XcbTools.h"

#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

std::vector<xcb_window_t> ClientWindows(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t clientList) {
    const auto reply = GetProperty(connection, root, clientList, XCB_ATOM_WINDOW);
    if (!reply)
        return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return {windows, windows + xcb_get_property_value_length(reply.get()) / sizeof(xcb_window_t)};
}

// Whether the window shows its drawing: a window is drawn on a light background, so most of the
// top-left corner that is read (the window's background, around the bell) is light. Until it is drawn
// it shows what the X server left there: black, the desktop, or whatever was on screen before.
constexpr uint16_t kCornerSize = 64;

bool Drawn(const xcb_get_image_reply_t* image) {
    // Depth 24 comes as 32 bits a pixel: blue, green, red and a pad byte.
    const uint8_t* data = xcb_get_image_data(image);
    const int pixels = xcb_get_image_data_length(image) / 4;
    int light = 0;
    for (int i = 0; i < pixels; ++i)
        light += data[4 * i] >= 0xd0 && data[4 * i + 1] >= 0xd0 && data[4 * i + 2] >= 0xd0;
    return pixels > 0 && light * 2 >= pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_captures TITLE TIMEOUT_SECONDS\n");
        return 2;
    }
    const std::string title = argv[1];
    const long long deadline = UnixMs() + std::atoll(argv[2]) * 1000;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_captures: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t clientList = InternAtom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    std::printf("ready\n");
    std::fflush(stdout);
    // Every window's requests are sent at once and answered together: on a loaded machine each round
    // trip to the X server may take a long time, and a window shown for half a second must be caught.
    struct Pending {
        xcb_window_t window;
        xcb_get_property_cookie_t title;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_image_cookie_t image;
    };
    while (UnixMs() < deadline && !xcb_connection_has_error(connection)) {
        std::vector<Pending> pending;
        for (xcb_window_t window : ClientWindows(connection, root, clientList))
            pending.push_back({window, xcb_get_property(connection, 0, window, netWmName, utf8, 0, 256),
                               xcb_get_window_attributes(connection, window),
                               xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, kCornerSize,
                                             kCornerSize, 0x00ffffff)});
        for (const Pending& request : pending) {
            const auto name = TakeReply(xcb_get_property_reply(connection, request.title, nullptr));
            const auto attributes = TakeReply(xcb_get_window_attributes_reply(connection, request.attributes, nullptr));
            const auto image = TakeReply(xcb_get_image_reply(connection, request.image, nullptr));
            if (PropertyText(name.get()) != title || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
                !image || image->depth != 24)
                continue;
            std::printf("%u %s\n", request.window, Drawn(image.get()) ? "drawn" : "undrawn");
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(connection);
    return 0;
}
