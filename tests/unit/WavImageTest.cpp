/*
 * Builds WAV files in memory and checks what ParseWavImage makes of them: a filled result for
 * sound it can use, an empty optional for the rest. The chunk builders supply the bytes, Riff
 * wraps them, and Extensible adds the longer header they are combined with. No file is read and
 * the tests share no state.
 */
#include "platform/WavImage.h"
#include "support/WavBuilder.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The extensible header: the plain 16 bytes, an extension of 22 bytes, and the sub-format GUID.
QByteArray
Extensible(quint16 subFormat, quint16 bits,
           const QByteArray& guidTail = QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14)) {
    // At 24 bits a frame is 6 * 24 / 8 = 18 bytes, which gives 48,000 * 18 = 864,000 bytes a
    // second.
    const quint16 channels = 6, align = quint16(channels * bits / 8);
    const quint32 rate = 48'000;
    // The tag 0xFFFE defers the real format to subFormat. The 22 counts what follows it: 2 + 4 + 2
    // + 14 bytes. The mask 0x3F has six bits set, matching the six channels.
    return WavChunk("fmt ", Le16(0xFFFE) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) +
                                Le16(22) + Le16(bits) + Le32(0x3F) + Le16(subFormat) + guidTail);
}

} // namespace

TEST(WavImage, AcceptsPlainPcmWithExtraChunks) {
    const QByteArray image = Riff(WavFmt() + WavChunk("LIST", "abc") + WavChunk("data", QByteArray(10, 'x')));
    const std::optional<WavImage> wav = ParseWavImage(image);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Channels, 2);
    EXPECT_EQ(wav->SampleBytes, 8); // whole frames of 4 bytes only
    // Samples points into the image's own buffer, past the chunk's 4-byte name and 4-byte size, so
    // the image must outlive the result.
    EXPECT_EQ(wav->Samples, image.constData() + image.indexOf("data") + 8);
}

TEST(WavImage, AcceptsTheFormatsCommonEditorsWrite) {
    // Enough for two whole frames even at the largest size here, 6 channels * 4 bytes = 24.
    const QByteArray data = WavChunk("data", QByteArray(48, 'x'));
    const struct {
        const char* What;
        QByteArray Fmt;
        int Bits;
        bool Float;
    } cases[] = {
        {"8-bit", WavFmt(1, 2, 48'000, 8), 8, false},        {"24-bit", WavFmt(1, 2, 48'000, 24), 24, false},
        {"32-bit", WavFmt(1, 2, 48'000, 32), 32, false},     {"float", WavFmt(3, 2, 48'000, 32), 32, true},
        {"extensible 24-bit", Extensible(1, 24), 24, false}, {"extensible float", Extensible(3, 32), 32, true},
    };
    for (const auto& c : cases) {
        // The image is a temporary that ends with this statement, so the checks below must not
        // follow Samples.
        const std::optional<WavImage> wav = ParseWavImage(Riff(c.Fmt + data));
        ASSERT_TRUE(wav) << c.What;
        EXPECT_EQ(wav->BitsPerSample, c.Bits) << c.What;
        EXPECT_EQ(wav->Float, c.Float) << c.What;
    }
}

TEST(WavImage, RefusesAnythingElse) {
    const QByteArray data = WavChunk("data", QByteArray(8, 'x'));
    QByteArray oversized = Riff(WavFmt() + data);
    // Overwrites the size field, 4 bytes after the chunk's name, to claim far more than the 8
    // bytes present.
    qToLittleEndian<quint32>(1'000'000, oversized.data() + oversized.indexOf("data") + 4);
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", "RIFX" + Riff(WavFmt() + data).mid(4)},
        {"not WAVE", Riff(WavFmt() + data).replace("WAVE", "AVI ")},
        {"no fmt", Riff(data)},
        {"no data", Riff(WavFmt())},
        {"two fmt", Riff(WavFmt() + WavFmt() + data)},
        {"two data", Riff(WavFmt() + data + data)},
        {"compressed", Riff(WavFmt(2) + data)},
        {"no channels", Riff(WavFmt(1, 0) + data)},
        {"9 channels", Riff(WavFmt(1, 9) + data)},
        {"20 bits", Riff(WavFmt(1, 2, 48'000, 20) + data)},
        {"64-bit float", Riff(WavFmt(3, 2, 48'000, 64) + data)},
        {"extensible compressed", Riff(Extensible(2, 16) + data)},
        {"extensible, foreign GUID", Riff(Extensible(1, 24, QByteArray(14, 'g')) + data)},
        {"extensible, short", Riff(WavChunk("fmt ", WavFmt(0xFFFE).mid(8)) + data)},
        {"rate 1 Hz", Riff(WavFmt(1, 2, 1) + data)},
        {"chunk past the end", oversized},
        {"short fmt", Riff(WavChunk("fmt ", "abcd") + data)},
    };
    for (const auto& [what, image] : cases)
        EXPECT_FALSE(ParseWavImage(image)) << what;
}
