// Reads raw 16-bit stereo samples at 48 kHz from stdin (parec recording a sink's monitor, with a short
// latency) and prints the wall-clock time (seconds since the epoch) of each sound's first sample: a
// sample above the threshold after at least 300 ms of silence. A sample's time is its read's time less
// what came after it in that read. Prints "ready" once the first samples arrived.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main() {
    constexpr int kRate = 48'000;
    constexpr int kThreshold = 64;
    constexpr long kSilenceFrames = kRate * 3 / 10;
    short buffer[4096 * 2];
    long quietFrames = kSilenceFrames;
    bool ready = false;
    for (;;) {
        const ssize_t bytes = read(STDIN_FILENO, buffer, sizeof buffer);
        if (bytes <= 0)
            return 0;
        const double readAt =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        if (!ready) {
            std::printf("ready\n");
            ready = true;
        }
        const long frames = long(bytes) / 4;
        for (long frame = 0; frame < frames; ++frame) {
            if (std::abs(buffer[2 * frame]) <= kThreshold && std::abs(buffer[2 * frame + 1]) <= kThreshold) {
                ++quietFrames;
                continue;
            }
            if (quietFrames >= kSilenceFrames)
                std::printf("%.4f\n", readAt - double(frames - frame) / kRate);
            quietFrames = 0;
        }
        std::fflush(stdout);
    }
}
