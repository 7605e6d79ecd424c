// The window manager's own share of a burst: COUNT plain X windows of the notifiers' title, size,
// place and "above" state, with nothing drawn in them, each mapped when the program asked for its own
// notifier's window: ASKED_FILE holds those asks, one a line in Unix ms (the program's "nemoria.popup"
// log, see popup_burst_bench.sh), shifted here from the program's due time to DUE_UNIX_MS. Without
// it, all are mapped at once half a second before the due time. What map_watch sees of these is the
// floor that no program can beat under that window manager.
//   bare_burst TITLE COUNT DUE_UNIX_MS [ASKED_FILE PROGRAM_DUE_UNIX_MS]
// Exits three seconds after mapping them.
#include "tools/XcbTools.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format,
                 uint32_t length, const void* data) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, static_cast<uint8_t>(format), length,
                        data);
}

// When each window is mapped, in Unix ms: the program's asks moved to this run's due time, or all
// half a second before it.
std::vector<long long> MapTimes(int count, long long due, int argc, char** argv) {
    std::vector<long long> times;
    if (argc == 6) {
        std::ifstream asked(argv[4]);
        const long long programDue = std::atoll(argv[5]);
        for (long long at = 0; asked >> at;)
            times.push_back(due + (at - programDue));
        std::sort(times.begin(), times.end());
    }
    times.resize(count, due - 500);
    return times;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: bare_burst TITLE COUNT DUE_UNIX_MS [ASKED_FILE PROGRAM_DUE_UNIX_MS]\n");
        return 2;
    }
    const char* title = argv[1];
    const int count = std::atoi(argv[2]);
    const long long due = std::atoll(argv[3]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bare_burst: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t netWmName = InternAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    const xcb_atom_t netWmState = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = InternAtom(connection, "_NET_WM_STATE_ABOVE");
    constexpr int kWidth = 304, kHeight = 192, kStep = 24;
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        const int x = (screen->width_in_pixels - kWidth) / 2 + i * kStep % 400;
        const int y = (screen->height_in_pixels - kHeight) / 2 + i * kStep % 300 - 150;
        const uint32_t background = screen->white_pixel;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), kWidth, kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        SetProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(std::strlen(title)),
                    title);
        SetProperty(connection, window, netWmName, utf8, 8, static_cast<uint32_t>(std::strlen(title)), title);
        SetProperty(connection, window, netWmState, XCB_ATOM_ATOM, 32, 1, &above);
        // WM_NORMAL_HINTS with a user-given position and a fixed size, as the notifiers ask.
        uint32_t hints[18] = {};
        hints[0] = 1 | 16 | 32; // USPosition, PMinSize, PMaxSize
        hints[1] = static_cast<uint32_t>(x);
        hints[2] = static_cast<uint32_t>(y);
        hints[5] = hints[7] = kWidth;
        hints[6] = hints[8] = kHeight;
        SetProperty(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        windows.push_back(window);
    }
    xcb_flush(connection);
    const std::vector<long long> times = MapTimes(count, due, argc, argv);
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0LL, times[i] - UnixMs())));
        xcb_map_window(connection, windows[i]);
        xcb_flush(connection);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    xcb_disconnect(connection);
    return 0;
}
