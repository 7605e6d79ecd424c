// Writes the eleven built-in alarm sounds alarm_sound_level0.wav ... alarm_sound_level10.wav into the
// folder given as the only argument. PCM 16-bit stereo at 48 kHz, 23,520 frames (0.49 s): four beeps
// of a 2 kHz tone in the first 0.44 s (80 ms, then three of 110 ms, with 10 ms of silence between),
// then silence. Level 10 peaks 1 dB below full scale and every level is 5 dB below the next; level 0
// is silent. Each beep fades in and out over 3 ms so that its edges do not click.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48'000;
constexpr int kChannels = 2;
constexpr int kFrames = 23'520;
constexpr double kToneHz = 2'000.0;
constexpr double kFadeSeconds = 0.003;
constexpr double kPi = 3.14159265358979323846;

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

void Put16(std::vector<char>& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::vector<char> LevelWav(int level) {
    const std::uint32_t dataBytes = kFrames * kChannels * 2;
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, kChannels);
    Put32(out, kRate);
    Put32(out, kRate * kChannels * 2);
    Put16(out, kChannels * 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    const double peak = level == 0 ? 0.0 : 32767.0 * std::pow(10.0, (-1.0 - 5.0 * (10 - level)) / 20.0);
    for (int frame = 0; frame < kFrames; ++frame) {
        const double t = static_cast<double>(frame) / kRate;
        const int sample = static_cast<int>(std::lround(peak * Envelope(t) * std::sin(2 * kPi * kToneHz * t)));
        for (int channel = 0; channel < kChannels; ++channel)
            Put16(out, sample);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (int level = 0; level <= 10; ++level) {
        const std::string path = std::string(argv[1]) + "/alarm_sound_level" + std::to_string(level) + ".wav";
        const std::vector<char> wav = LevelWav(level);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(wav.data(), static_cast<std::streamsize>(wav.size())) || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
