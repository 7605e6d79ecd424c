#pragma once

#include <QByteArray>
#include <optional>

// The format and samples of a WAV file image, found by a strict parse that trusts nothing in the
// bytes: RIFF/WAVE magic, every chunk inside the data, exactly one "fmt " and one "data" chunk,
// integer PCM of 8, 16, 24 or 32 bits or IEEE float of 32 bits, in the plain or the extensible
// header, 1 to 8 channels, 8 kHz to 192 kHz.
struct WavImage {
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    bool Float = false;            // IEEE float samples rather than integers
    const char* Samples = nullptr; // points into the parsed image, which must outlive this value
    qsizetype SampleBytes = 0;     // whole frames only
};

std::optional<WavImage> ParseWavImage(const QByteArray& image);
