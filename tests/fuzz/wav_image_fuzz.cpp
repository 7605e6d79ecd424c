#include "platform/WavImage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<WavImage> wav = ParseWavImage(image)) {
        // Every sample byte the parser hands out must lie inside the image.
        volatile char sink = 0;
        for (qsizetype i = 0; i < wav->SampleBytes; ++i)
            sink = static_cast<char>(sink ^ wav->Samples[i]);
    }
    return 0;
}
