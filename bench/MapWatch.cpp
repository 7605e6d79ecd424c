// Watches the X display from outside the program under measure and prints, for each window of the given
// title that becomes visible, the wall-clock time (Unix milliseconds) at which its top-level window was
// mapped: the client itself without a window manager, its frame under a reparenting one.
//   map_watch TITLE COUNT TIMEOUT_SECONDS
// Prints "ready" once it listens, then one line per window, in the order they mapped, when it ends:
// after COUNT windows or the timeout (exit code 1 if fewer were seen).
//
// A map is stamped the moment its event is read, by a thread that does nothing else. Its title is
// looked up afterwards by a second thread on a second connection: a lookup is a round trip, and maps
// that arrived meanwhile would otherwise wait in the queue and be stamped late, all together.
#include "tools/XcbTools.h"

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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

struct Map {
    xcb_window_t Window;
    long long At;
};

// The maps read so far, handed from the stamping thread to the one that looks up titles.
class MapQueue {
public:
    void Push(const std::vector<Map>& maps) {
        {
            std::lock_guard lock(FMutex);
            FMaps.insert(FMaps.end(), maps.begin(), maps.end());
        }
        FReady.notify_one();
    }
    void Close() {
        {
            std::lock_guard lock(FMutex);
            FClosed = true;
        }
        FReady.notify_one();
    }
    // False once closed and empty.
    bool Pop(Map& map) {
        std::unique_lock lock(FMutex);
        FReady.wait(lock, [this] { return FClosed || !FMaps.empty(); });
        if (FMaps.empty())
            return false;
        map = FMaps.front();
        FMaps.pop_front();
        return true;
    }

private:
    std::mutex FMutex;
    std::condition_variable FReady;
    std::deque<Map> FMaps;
    bool FClosed = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: map_watch TITLE COUNT TIMEOUT_SECONDS\n");
        return 2;
    }
    const std::string title = argv[1];
    const int wanted = std::atoi(argv[2]);
    const long long deadline = UnixMs() + std::atoll(argv[3]) * 1000;

    xcb_connection_t* events = xcb_connect(nullptr, nullptr);
    xcb_connection_t* lookups = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(events) || xcb_connection_has_error(lookups)) {
        std::fprintf(stderr, "map_watch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(events)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(events, xcb_change_window_attributes_checked(events, root, XCB_CW_EVENT_MASK, &mask));
    const xcb_atom_t netWmName = InternAtom(lookups, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(lookups, "UTF8_STRING");
    std::printf("ready\n");
    std::fflush(stdout);

    MapQueue queue;
    std::atomic<bool> enough = false;
    std::vector<long long> seen;
    std::thread titles([&] {
        Map map{};
        while (static_cast<int>(seen.size()) < wanted && queue.Pop(map))
            if (HasTitle(lookups, map.Window, title, netWmName, utf8))
                seen.push_back(map.At);
        enough = true;
    });

    while (!enough && UnixMs() < deadline) {
        pollfd descriptor{xcb_get_file_descriptor(events), POLLIN, 0};
        poll(&descriptor, 1, 50);
        std::vector<Map> maps;
        while (const auto event = TakeReply(xcb_poll_for_event(events)))
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                maps.push_back({reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window, UnixMs()});
        if (xcb_connection_has_error(events))
            break;
        if (!maps.empty())
            queue.Push(maps);
    }
    queue.Close();
    titles.join();
    for (const long long at : seen)
        std::printf("%lld\n", at);
    xcb_disconnect(lookups);
    xcb_disconnect(events);
    return static_cast<int>(seen.size()) == wanted ? 0 : 1;
}
