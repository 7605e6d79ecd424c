// Writes the free optional sound packs into the folder given as the only argument: each a ZIP archive
// of the eleven level sounds alarm_sound_level0.wav ... alarm_sound_level10.wav, ready to be copied
// over work/alarm_sound.dat. Every pack has its own character; within a pack the levels are the same
// sound, level 10 peaking 1 dB below full scale, each level 5 dB below the next, level 0 silent. Each
// sound lasts under a second, since a ringing alarm starts it again every second.
#include "WavWriter.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using WavWriter::kPi;

double Sine(double hz, double t) {
    return std::sin(2 * kPi * hz * t);
}

// A short fade in, so that no sound starts with a click.
double Attack(double t) {
    return t < 0.004 ? t / 0.004 : 1.0;
}

// Two struck tones, high then low, each dying away ("ding-dong").
double Chime(double t) {
    const auto strike = [t](double hz, double at) {
        const double into = t - at;
        return into < 0 ? 0.0
                        : Attack(into) * std::exp(-into * 4.0) * (0.8 * Sine(hz, into) + 0.2 * Sine(2 * hz, into));
    };
    return 0.62 * (strike(659.26, 0.0) + strike(523.25, 0.42));
}

// Three quick beeps of a bright, square-like tone.
double ElectronicBeep(double t) {
    const double into = std::fmod(t, 0.16);
    if (t >= 0.48 || into >= 0.09)
        return 0.0;
    const double edge = std::min(into, 0.09 - into);
    const double fade = edge < 0.003 ? edge / 0.003 : 1.0;
    const double hz = 1'250.0;
    // The first odd harmonics of a square wave, scaled so that the sum stays within -1..1.
    return 0.72 * fade * (Sine(hz, t) + Sine(3 * hz, t) / 3 + Sine(5 * hz, t) / 5);
}

// A soft bell: a fundamental with the inharmonic partials of a bell, dying away slowly.
double SoftBell(double t) {
    const double decay = Attack(t) * std::exp(-t * 3.0);
    return decay * (0.6 * Sine(880.0, t) + 0.25 * Sine(880.0 * 2.76, t) * std::exp(-t * 4.0) +
                    0.15 * Sine(880.0 * 5.40, t) * std::exp(-t * 8.0));
}

struct Pack {
    const char* Name;
    double Seconds;
    double (*Wave)(double);
};

bool WritePack(const std::string& path, const Pack& pack) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The archive reads its sources when it is closed: they must live until then.
    std::vector<std::vector<char>> sounds;
    sounds.reserve(11);
    // Each pack's loudest moment reaches the level's peak, as the built-in sounds do.
    const int frames = static_cast<int>(pack.Seconds * WavWriter::kRate);
    double loudest = 0;
    for (int frame = 0; frame < frames; ++frame)
        loudest = std::max(loudest, std::abs(pack.Wave(static_cast<double>(frame) / WavWriter::kRate)));
    const auto normalised = [&pack, loudest](double t) { return pack.Wave(t) / loudest; };
    for (int level = 0; level <= 10; ++level) {
        sounds.push_back(WavWriter::Wav(frames, WavWriter::LevelPeak(level), normalised));
        zip_source_t* source = zip_source_buffer(archive, sounds.back().data(), sounds.back().size(), 0);
        if (!source || zip_file_add(archive, WavWriter::LevelFileName(level).c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const Pack packs[] = {
        {"チャイム.dat", 0.95, Chime},
        {"電子音.dat", 0.5, ElectronicBeep},
        {"やさしいベル.dat", 0.95, SoftBell},
    };
    for (const Pack& pack : packs) {
        const std::string path = std::string(argv[1]) + "/" + pack.Name;
        if (!WritePack(path, pack)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
