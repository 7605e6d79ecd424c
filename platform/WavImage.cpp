#include "platform/WavImage.h"

#include <QtEndian>

namespace {

constexpr int kPcm = 1;

quint32 Read32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 Read16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

bool ValidFormat(const WavImage& wav, int blockAlign) {
    const bool bitsOk = wav.BitsPerSample == 8 || wav.BitsPerSample == 16 || wav.BitsPerSample == 32;
    return bitsOk && wav.Channels >= 1 && wav.Channels <= 8 && wav.SampleRate >= 8'000 &&
           wav.SampleRate <= 192'000 && blockAlign == wav.Channels * wav.BitsPerSample / 8;
}

} // namespace

std::optional<WavImage> ParseWavImage(const QByteArray& image) {
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF size may be larger than the file (a truncated recording); only the real bytes count.
    const qsizetype end = std::min<qsizetype>(image.size(), 8 + qsizetype(Read32(image, 4)));
    WavImage wav;
    int fmtChunks = 0, dataChunks = 0, blockAlign = 0;
    for (qsizetype at = 12; at + 8 <= end;) {
        const QByteArray id = image.mid(at, 4);
        const qsizetype size = Read32(image, at + 4);
        const qsizetype body = at + 8;
        if (size > end - body)
            return std::nullopt;
        if (id == "fmt ") {
            if (++fmtChunks > 1 || size < 16 || Read16(image, body) != kPcm)
                return std::nullopt;
            wav.Channels = Read16(image, body + 2);
            wav.SampleRate = static_cast<int>(Read32(image, body + 4));
            blockAlign = Read16(image, body + 12);
            wav.BitsPerSample = Read16(image, body + 14);
        } else if (id == "data") {
            if (++dataChunks > 1)
                return std::nullopt;
            wav.Samples = image.constData() + body;
            wav.SampleBytes = size;
        }
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    if (fmtChunks != 1 || dataChunks != 1 || !ValidFormat(wav, blockAlign))
        return std::nullopt;
    wav.SampleBytes -= wav.SampleBytes % blockAlign;
    return wav;
}
