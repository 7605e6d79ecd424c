#include "platform/WavImage.h"

#include <QtEndian>

namespace {

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// The tail shared by the sub-format GUIDs of the extensible header; its first two bytes are the format tag.
constexpr char kSubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

quint32 Read32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 Read16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The format tag of a "fmt " chunk, looking through the extensible header to its sub-format;
// 0 when the chunk is too short for what it claims.
quint16 FormatTag(const QByteArray& image, qsizetype body, qsizetype size) {
    const quint16 tag = Read16(image, body);
    if (tag != kExtensible)
        return tag;
    if (size < 40 || image.mid(body + 26, 14) != QByteArray(kSubFormatTail, 14))
        return 0;
    return Read16(image, body + 24);
}

bool ValidFormat(const WavImage& wav, int blockAlign) {
    const int bits = wav.BitsPerSample;
    const bool bitsOk = wav.Float ? bits == 32 : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return bitsOk && wav.Channels >= 1 && wav.Channels <= 8 && wav.SampleRate >= 8'000 && wav.SampleRate <= 192'000 &&
           blockAlign == wav.Channels * wav.BitsPerSample / 8;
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
            if (++fmtChunks > 1 || size < 16)
                return std::nullopt;
            const quint16 tag = FormatTag(image, body, size);
            if (tag != kPcm && tag != kFloat)
                return std::nullopt;
            wav.Float = tag == kFloat;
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
