/*
 * Scales sample bytes in place: Apply works out one gain per frame and Scale puts it on each
 * channel, so channels fade together. No state is kept between calls; a fade spread over several
 * buffers continues only if the caller advances fadeFrom.
 */
#include "platform/SampleFade.h"

#include <SDL_audio.h>

#include <cstring>

namespace SampleFade {

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the formats are those of a little-endian machine");
static_assert(U8 == AUDIO_U8 && S8 == AUDIO_S8 && S16 == AUDIO_S16SYS && S32 == AUDIO_S32SYS && F32 == AUDIO_F32SYS);

namespace {

template <typename Sample> void Scale(std::uint8_t* bytes, std::size_t count, double gain, double centre = 0) {
    for (std::size_t i = 0; i < count; ++i) {
        Sample sample;
        // Copied through a local because the byte buffer need not be aligned for Sample.
        std::memcpy(&sample, bytes + i * sizeof(Sample), sizeof(Sample));
        sample = static_cast<Sample>(centre + (double(sample) - centre) * gain);
        std::memcpy(bytes + i * sizeof(Sample), &sample, sizeof(Sample));
    }
}

} // namespace

std::size_t FadeFrames(int rate) {
    // Rounds down: 44,100 Hz gives 220 frames.
    return std::size_t(rate) * kFadeMs / 1000;
}

void Apply(std::uint8_t* samples, std::size_t frames, std::uint16_t format, int channels, std::size_t fadeFrom,
           std::size_t fadeFrames) {
    const std::size_t sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    const std::size_t frameBytes = sampleBytes * std::size_t(channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::size_t at = fadeFrom + frame;
        // Past the end the gain stays 0, which also keeps a fadeFrames of 0 from dividing; frame
        // 60 of 240 gets 0.75.
        const double gain = at >= fadeFrames ? 0.0 : double(fadeFrames - at) / double(fadeFrames);
        std::uint8_t* bytes = samples + frame * frameBytes;
        switch (format) {
        case S16:
            Scale<std::int16_t>(bytes, std::size_t(channels), gain);
            break;
        case S32:
            Scale<std::int32_t>(bytes, std::size_t(channels), gain);
            break;
        case F32:
            Scale<float>(bytes, std::size_t(channels), gain);
            break;
        case U8:
            // Unsigned silence is 128: 200 at gain 0.5 becomes 164.
            Scale<std::uint8_t>(bytes, std::size_t(channels), gain, 128);
            break;
        case S8:
            Scale<std::int8_t>(bytes, std::size_t(channels), gain);
            break;
        default:
            return;
        }
    }
}

std::size_t FramesAtRate(std::size_t sourceFrames, int sourceRate, int rate) {
    // Half the divisor is added to round: 100 frames from 44,100 to 48,000 Hz make 108.8, so 109.
    // sourceRate must not be 0.
    return std::size_t((static_cast<unsigned long long>(sourceFrames) * unsigned(rate) + unsigned(sourceRate) / 2) /
                       unsigned(sourceRate));
}

} // namespace SampleFade
