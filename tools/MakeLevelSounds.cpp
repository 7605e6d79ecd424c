// Writes the eleven built-in alarm sounds alarm_sound_level0.wav ... alarm_sound_level10.wav into the
// folder given as the only argument. PCM 16-bit stereo at 48 kHz, 23,520 frames (0.49 s): four beeps
// of a 2 kHz tone in the first 0.44 s (80 ms, then three of 110 ms, with 10 ms of silence between),
// then silence. Level 10 peaks 1 dB below full scale and every level is 5 dB below the next; level 0
// is silent. Each beep fades in and out over 3 ms so that its edges do not click.
#include "WavWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 23'520;
constexpr double kToneHz = 2'000.0;
constexpr double kFadeSeconds = 0.003;
using WavWriter::kPi;

struct Burst {
    double Start;
    double Length;
};
constexpr Burst kBursts[] = {{0.000, 0.080}, {0.090, 0.110}, {0.210, 0.110}, {0.330, 0.110}};

// The envelope of the beeps at time t: 1 inside a burst, raised-cosine fades at its edges, 0 between.
double Envelope(double t) {
    for (const Burst& b : kBursts) {
        const double into = t - b.Start, left = b.Start + b.Length - t;
        if (into < 0 || left < 0)
            continue;
        const double edge = std::min(into, left);
        return edge >= kFadeSeconds ? 1.0 : 0.5 - 0.5 * std::cos(kPi * edge / kFadeSeconds);
    }
    return 0.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (int level = 0; level <= 10; ++level) {
        const std::string path = std::string(argv[1]) + "/" + WavWriter::LevelFileName(level);
        const std::vector<char> wav = WavWriter::Wav(kFrames, WavWriter::LevelPeak(level), [](double t) {
            return Envelope(t) * std::sin(2 * kPi * kToneHz * t);
        });
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(wav.data(), static_cast<std::streamsize>(wav.size())) || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
