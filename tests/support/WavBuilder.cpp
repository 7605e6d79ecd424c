/*
 * Assembles WAVE images from the inside out: little-endian fields go into chunks, and chunks into
 * the RIFF container.
 */
#include "support/WavBuilder.h"

#include <QtEndian>

QByteArray Le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray WavChunk(const QByteArray& id, const QByteArray& body) {
    // The size field leaves out the padding: a 3-byte body has size 3 but takes 12 bytes with id,
    // size and pad.
    return id + Le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray WavFmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const auto align = quint16(channels * bits / 8);
    return WavChunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}

QByteArray Riff(const QByteArray& chunks) {
    // The 4 counts the "WAVE" tag.
    return "RIFF" + Le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray PcmWav(const QByteArray& samples) {
    return Riff(WavFmt() + WavChunk("data", samples));
}
