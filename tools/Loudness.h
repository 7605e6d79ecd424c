#pragma once

// How loud a sound is as a ringing alarm plays it, by ITU-R BS.1770 (libebur128): the sound started
// again every second for three seconds, and the highest momentary loudness (400 ms windows, as people
// hear a short sound) of that, in LUFS. Used by the build tool that makes the optional packs as loud as
// the built-in sound, and by the test that checks them.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Loudness {

// samples: one ring of mono samples between -1 and 1 (played on both channels), at rate frames a second.
inline double Ringing(const std::vector<float>& samples, int rate) {
    ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_M);
    if (!meter)
        return -HUGE_VAL;
    constexpr int kRings = 3;
    const int block = rate / 10; // the momentary loudness is read every 100 ms
    std::vector<float> stereo(static_cast<size_t>(block) * 2);
    double loudest = -HUGE_VAL;
    for (int frame = 0; frame < kRings * rate; frame += block) {
        for (int i = 0; i < block; ++i) {
            const size_t into = static_cast<size_t>((frame + i) % rate);
            stereo[2 * i] = stereo[2 * i + 1] = into < samples.size() ? samples[into] : 0.0f;
        }
        ebur128_add_frames_float(meter, stereo.data(), static_cast<size_t>(block));
        double momentary = -HUGE_VAL;
        if (ebur128_loudness_momentary(meter, &momentary) == EBUR128_SUCCESS)
            loudest = std::max(loudest, momentary);
    }
    ebur128_destroy(&meter);
    return loudest;
}

} // namespace Loudness
