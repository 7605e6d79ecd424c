// The reference client of the sound benchmark: an SDL program that holds an output open the usual way
// (SDL's default driver and a 4,096-frame buffer, playing silence) for the given seconds.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48'000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 4096;
    wanted.callback = [](void*, Uint8* stream, int length) { std::memset(stream, 0, size_t(length)); };
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    std::printf("open on %s\n", SDL_GetCurrentAudioDriver());
    std::fflush(stdout);
    SDL_Delay(Uint32(seconds) * 1000);
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    return 0;
}
