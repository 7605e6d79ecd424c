#pragma once

// The built-in alarm sound: four beeps of a 2 kHz tone in the first 0.44 s (80 ms, then three of
// 110 ms, with 10 ms of silence between), then silence, 23,520 frames (0.49 s) in all. Each beep fades
// in and out over 3 ms so that its edges do not click. The optional packs are made as loud as it.
#include "WavWriter.h"

#include <algorithm>
#include <cmath>

namespace BuiltInBeeps {

inline constexpr int kFrames = 23'520;

// The sound at time t, between -1 and 1.
inline double Wave(double t) {
    constexpr double kToneHz = 2'000.0;
    constexpr double kFadeSeconds = 0.003;
    struct Burst {
        double Start;
        double Length;
    };
    constexpr Burst kBursts[] = {{0.000, 0.080}, {0.090, 0.110}, {0.210, 0.110}, {0.330, 0.110}};
    for (const Burst& b : kBursts) {
        const double into = t - b.Start, left = b.Start + b.Length - t;
        if (into < 0 || left < 0)
            continue;
        const double edge = std::min(into, left);
        const double envelope =
            edge >= kFadeSeconds ? 1.0 : 0.5 - 0.5 * std::cos(WavWriter::kPi * edge / kFadeSeconds);
        return envelope * std::sin(2 * WavWriter::kPi * kToneHz * t);
    }
    return 0.0;
}

} // namespace BuiltInBeeps
