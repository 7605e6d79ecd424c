#pragma once

#include <cstddef>
#include <cstdint>

// The arithmetic of a sound cut short: a sound stopped at full swing clicks, so the channel fades the
// samples it still plays out over a few milliseconds instead. Samples in SDL's audio formats (the
// format value as SDL_AudioFormat has it); a format it does not know is left as it is.
namespace SampleFade {

// SDL's values of the formats a fade knows, in this machine's byte order (checked against SDL's own).
enum Format : std::uint16_t { U8 = 0x0008, S8 = 0x8008, S16 = 0x8010, S32 = 0x8020, F32 = 0x8120 };

// How long a cut sound takes to fade out.
inline constexpr int kFadeMs = 5;

// The frames of a fade at that rate.
std::size_t FadeFrames(int rate);

// Scales `frames` frames of samples by the fade's gain, which falls linearly from 1 at the fade's
// frame 0 to 0 at frame `fadeFrames`; the first of them is the fade's frame `fadeFrom`.
void Apply(std::uint8_t* samples, std::size_t frames, std::uint16_t format, int channels, std::size_t fadeFrom,
           std::size_t fadeFrames);

// The frames a sound of sourceFrames at sourceRate lasts at rate, rounded to the nearest.
std::size_t FramesAtRate(std::size_t sourceFrames, int sourceRate, int rate);

} // namespace SampleFade
