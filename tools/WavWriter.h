#pragma once

// The WAV files the build generates: PCM 16-bit stereo at 48 kHz, the format of the built-in sounds.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace WavWriter {

inline constexpr int kRate = 48'000;
inline constexpr int kChannels = 2;
inline constexpr double kPi = 3.14159265358979323846;

inline void Put16(std::vector<char>& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void Put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The peak amplitude of a level: level 10 1 dB below full scale, each level 5 dB below the next, 0 silent.
inline double LevelPeak(int level) {
    return level == 0 ? 0.0 : 32767.0 * std::pow(10.0, (-1.0 - 5.0 * (10 - level)) / 20.0);
}

// A whole WAV file of frames, each sample wave(t) (between -1 and 1) times peak, the same on both channels.
inline std::vector<char> Wav(int frames, double peak, const std::function<double(double)>& wave) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * kChannels * 2;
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
    for (int frame = 0; frame < frames; ++frame) {
        const int sample = static_cast<int>(std::lround(peak * wave(static_cast<double>(frame) / kRate)));
        for (int channel = 0; channel < kChannels; ++channel)
            Put16(out, sample);
    }
    return out;
}

inline std::string LevelFileName(int level) {
    return "alarm_sound_level" + std::to_string(level) + ".wav";
}

} // namespace WavWriter
