// Writes the free optional sound packs into the folder given as the only argument: each a ZIP archive
// of the eleven level sounds alarm_sound_level0.wav ... alarm_sound_level10.wav, ready to be copied
// over work/alarm_sound.dat. Every pack has its own character; within a pack the levels are the same
// sound, level 10 peaking 1 dB below full scale, each level 5 dB below the next, level 0 silent, and
// every pack as loud as the built-in sounds at the same level, as people hear them (BS.1770 loudness,
// see Loudness.h). Each sound lasts under a second, since a ringing alarm starts it again every
// second, and fades out at its end.
#include "BuiltInBeeps.h"
#include "Loudness.h"
#include "WavWriter.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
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

// A short fade out over the last moments before the end, so that no sound stops with a click.
double Release(double left) {
    constexpr double kReleaseSeconds = 0.03;
    return left <= 0 ? 0.0 : left < kReleaseSeconds ? 0.5 - 0.5 * std::cos(kPi * left / kReleaseSeconds) : 1.0;
}

// A struck tone from `at` for `length` seconds, dying away slowly enough to stay about as loud as the
// built-in beeps (a quick decay made the packs 7 to 10 dB quieter at the same level).
double Struck(double t, double at, double length, double hz, double (*timbre)(double hz, double into)) {
    const double into = t - at;
    if (into < 0 || into >= length)
        return 0.0;
    return Attack(into) * Release(length - into) * std::exp(-into * 0.6) * timbre(hz, into);
}

double ChimeTimbre(double hz, double into) {
    return 0.8 * Sine(hz, into) + 0.2 * Sine(2 * hz, into);
}

// A fundamental with the inharmonic partials of a bell, which die away quickly.
double BellTimbre(double hz, double into) {
    return 0.85 * Sine(hz, into) + 0.1 * Sine(hz * 2.76, into) * std::exp(-into * 4.0) +
           0.05 * Sine(hz * 5.40, into) * std::exp(-into * 8.0);
}

// Two tones, high then low ("ding-dong").
double Chime(double t) {
    return Struck(t, 0.0, 0.42, 659.26, ChimeTimbre) + Struck(t, 0.42, 0.53, 523.25, ChimeTimbre);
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

// A soft bell, struck twice.
double SoftBell(double t) {
    return Struck(t, 0.0, 0.47, 880.0, BellTimbre) + Struck(t, 0.47, 0.48, 880.0, BellTimbre);
}

struct Pack {
    const char* Name;
    double Seconds;
    double (*Wave)(double);
};

// One ring of a wave (between -1 and 1) at an amplitude, as the samples the meter takes.
std::vector<float> Ring(int frames, double amplitude, const std::function<double(double)>& wave) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame)
        samples[static_cast<size_t>(frame)] =
            static_cast<float>(amplitude * wave(static_cast<double>(frame) / WavWriter::kRate));
    return samples;
}

// How much quieter than the built-in sound a pack may be made: people hear 1 dB as about the same.
constexpr double kBelowTheBuiltInDb = 1.0;

// A soft limiter: unchanged up to the knee, then bending towards 1 and never past it.
double Limit(double x) {
    constexpr double kKnee = 0.7;
    const double size = std::abs(x);
    const double limited = size <= kKnee ? size : kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee));
    return std::copysign(limited, x);
}

// The pack's wave with its loudest moment at 1 and as loud as the built-in sound: a tone that dies away
// (a bell, a chime) has its loudness in a few loud moments, so at the same peak it sounds quieter
// than steady beeps. Its peaks are limited softly, with as much gain before the limiter as it takes.
std::function<double(double)> AsLoudAsTheBuiltInSound(const Pack& pack) {
    const int frames = static_cast<int>(pack.Seconds * WavWriter::kRate);
    const auto faded = [&pack](double t) { return pack.Wave(t) * Release(pack.Seconds - t); };
    double loudest = 0;
    for (int frame = 0; frame < frames; ++frame)
        loudest = std::max(loudest, std::abs(faded(static_cast<double>(frame) / WavWriter::kRate)));
    const auto withGain = [faded, loudest](double gain) {
        return [faded, loudest, gain](double t) { return Limit(gain * faded(t) / loudest) / Limit(gain); };
    };
    const double amplitude = WavWriter::LevelPeak(10) / 32768.0;
    const double builtIn =
        Loudness::Ringing(Ring(BuiltInBeeps::kFrames, amplitude, BuiltInBeeps::Wave), WavWriter::kRate);
    // Within a decibel of it: as little limiting as that takes, for the pack's own sound.
    const double target = builtIn - kBelowTheBuiltInDb;
    const auto loudness = [&](double gain) {
        return Loudness::Ringing(Ring(frames, amplitude, withGain(gain)), WavWriter::kRate);
    };
    double low = 1.0, high = 16.0;
    if (loudness(low) >= target) {
        std::printf("%s: %.1f LUFS with no gain before the limiter (the built-in sound: %.1f LUFS)\n", pack.Name,
                    loudness(low), builtIn);
        return withGain(low);
    }
    for (int step = 0; step < 30 && high - low > 1e-4; ++step) {
        const double middle = (low + high) / 2;
        (loudness(middle) < target ? low : high) = middle;
    }
    std::printf("%s: %+.1f dB before the limiter for %.1f LUFS (the built-in sound: %.1f LUFS)\n", pack.Name,
                20 * std::log10(high), loudness(high), builtIn);
    return withGain(high);
}

// The date of every entry: SOURCE_DATE_EPOCH, which the build sets, so that two builds of the same
// sources give the same archives; the time of the build only when it is unset.
time_t EntryDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    return epoch && *epoch ? static_cast<time_t>(std::strtoll(epoch, nullptr, 10)) : std::time(nullptr);
}

bool WritePack(const std::string& path, const Pack& pack) {
    const time_t date = EntryDate();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The archive reads its sources when it is closed: they must live until then.
    std::vector<std::vector<char>> sounds;
    sounds.reserve(11);
    // Each pack's loudest moment reaches the level's peak, as the built-in sounds do.
    const int frames = static_cast<int>(pack.Seconds * WavWriter::kRate);
    const std::function<double(double)> normalised = AsLoudAsTheBuiltInSound(pack);
    for (int level = 0; level <= 10; ++level) {
        sounds.push_back(WavWriter::Wav(frames, WavWriter::LevelPeak(level), normalised));
        zip_source_t* source = zip_source_buffer(archive, sounds.back().data(), sounds.back().size(), 0);
        const zip_int64_t entry =
            source ? zip_file_add(archive, WavWriter::LevelFileName(level).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (entry < 0)
            zip_source_free(source); // the archive owns a source only once it was added
        if (entry < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(entry), date, 0) < 0) {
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
