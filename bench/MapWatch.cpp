// Watches the X display from outside the program under measure and prints, for each window of the given
// title that becomes visible, the wall-clock time (Unix milliseconds) at which its top-level window was
// mapped: the client itself without a window manager, its frame under a reparenting one.
//   map_watch TITLE COUNT TIMEOUT_SECONDS
// Prints "ready" once it listens, then one line per window; ends after COUNT windows or the timeout
// (exit code 1 if fewer were seen).
#include "bench/XcbTools.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Whether the window or one of its descendants (a frame's client) carries the title.
bool HasTitle(xcb_connection_t* connection, xcb_window_t window, const std::string& title, xcb_atom_t netWmName,
              xcb_atom_t utf8) {
    if (WindowTitle(connection, window, netWmName, utf8) == title)
        return true;
    const auto tree = TakeReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (HasTitle(connection, children[i], title, netWmName, utf8))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: map_watch TITLE COUNT TIMEOUT_SECONDS\n");
        return 2;
    }
    const std::string title = argv[1];
    const int wanted = std::atoi(argv[2]);
    const long long deadline = UnixMs() + std::atoll(argv[3]) * 1000;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "map_watch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    std::printf("ready\n");
    std::fflush(stdout);

    int seen = 0;
    while (seen < wanted && UnixMs() < deadline) {
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, 200);
        // Every queued map is stamped as it is read, before any title is looked up.
        std::vector<std::pair<xcb_window_t, long long>> mapped;
        while (const auto event = TakeReply(xcb_poll_for_event(connection)))
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                mapped.emplace_back(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window, UnixMs());
        if (xcb_connection_has_error(connection))
            return 2;
        for (const auto& [window, when] : mapped)
            if (seen < wanted && HasTitle(connection, window, title, netWmName, utf8)) {
                std::printf("%lld\n", when);
                ++seen;
            }
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return seen == wanted ? 0 : 1;
}
