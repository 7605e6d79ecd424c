#include "platform/WavImage.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Chunk(const QByteArray& id, const QByteArray& body) {
    return id + Le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}
QByteArray Fmt(quint16 tag = 1, quint16 channels = 2, quint32 rate = 48'000, quint16 bits = 16) {
    const quint16 align = quint16(channels * bits / 8);
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}
QByteArray Riff(const QByteArray& chunks) {
    return "RIFF" + Le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

TEST(WavImage, AcceptsPlainPcmWithExtraChunks) {
    const QByteArray image = Riff(Fmt() + Chunk("LIST", "abc") + Chunk("data", QByteArray(10, 'x')));
    const std::optional<WavImage> wav = ParseWavImage(image);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Channels, 2);
    EXPECT_EQ(wav->SampleBytes, 8); // whole frames of 4 bytes only
    EXPECT_EQ(wav->Samples, image.constData() + image.indexOf("data") + 8);
}

TEST(WavImage, RefusesAnythingElse) {
    const QByteArray data = Chunk("data", QByteArray(8, 'x'));
    QByteArray oversized = Riff(Fmt() + data);
    qToLittleEndian<quint32>(1'000'000, oversized.data() + oversized.indexOf("data") + 4);
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", "RIFX" + Riff(Fmt() + data).mid(4)},
        {"not WAVE", Riff(Fmt() + data).replace("WAVE", "AVI ")},
        {"no fmt", Riff(data)},
        {"no data", Riff(Fmt())},
        {"two fmt", Riff(Fmt() + Fmt() + data)},
        {"two data", Riff(Fmt() + data + data)},
        {"compressed", Riff(Fmt(2) + data)},
        {"no channels", Riff(Fmt(1, 0) + data)},
        {"9 channels", Riff(Fmt(1, 9) + data)},
        {"24 bits", Riff(Fmt(1, 2, 48'000, 24) + data)},
        {"rate 1 Hz", Riff(Fmt(1, 2, 1) + data)},
        {"chunk past the end", oversized},
        {"short fmt", Riff(Chunk("fmt ", "abcd") + data)},
    };
    for (const auto& [what, image] : cases)
        EXPECT_FALSE(ParseWavImage(image)) << what;
}
