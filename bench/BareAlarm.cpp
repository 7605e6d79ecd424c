// The reference of the alarm benchmark: a bare SDL client that rings as the program does, at each of
// the given times: SDL's audio started well ahead (the program starts its driver about 30 s before an
// alarm), then at the time an output opened with the program's own choices (the default driver, the
// output's own rate, 16-bit stereo, 1,024 frames), a tone played, and the output closed again.
//   bare_alarm <first epoch second> <count> <seconds apart>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Tone {
    std::vector<Sint16> Samples; // interleaved stereo
    size_t Position = 0;
};

void Fill(void* userdata, Uint8* stream, int length) {
    auto* tone = static_cast<Tone*>(userdata);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const size_t wanted = size_t(length) / sizeof(Sint16);
    for (size_t i = 0; i < wanted; ++i)
        out[i] = tone->Position < tone->Samples.size() ? tone->Samples[tone->Position++] : 0;
}

void SleepUntil(time_t epoch) {
    const timespec at{epoch, 0};
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <first epoch second> <count> <seconds apart>\n", argv[0]);
        return 2;
    }
    const time_t first = std::atoll(argv[1]);
    const int count = std::atoi(argv[2]);
    const int apart = std::atoi(argv[3]);
    SleepUntil(first - 30);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        SleepUntil(first + time_t(i) * apart);
        SDL_AudioSpec output{};
        char* name = nullptr;
        SDL_AudioSpec wanted{};
        wanted.freq = SDL_GetDefaultAudioInfo(&name, &output, 0) == 0 && output.freq > 0 ? output.freq : 48'000;
        SDL_free(name);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        Tone tone;
        for (int frame = 0; frame < wanted.freq / 2; ++frame) {
            const auto value = Sint16(20000 * std::sin(2 * M_PI * 880 * frame / wanted.freq));
            tone.Samples.push_back(value);
            tone.Samples.push_back(value);
        }
        wanted.callback = &Fill;
        wanted.userdata = &tone;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(device, 0);
        SDL_Delay(1000);
        SDL_CloseAudioDevice(device);
        std::printf("rang %d\n", i);
        std::fflush(stdout);
    }
    SDL_Quit();
    return 0;
}
