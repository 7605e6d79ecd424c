#pragma once

#include <QByteArray>

// Pieces of RIFF WAVE images for tests: well-formed ones, and the parts to build malformed ones.
QByteArray Le16(quint16 value);
QByteArray Le32(quint32 value);
// A chunk with its id and size, padded to an even length.
QByteArray WavChunk(const QByteArray& id, const QByteArray& body);
// A plain "fmt " chunk with the block alignment that fits the channels and bits.
QByteArray WavFmt(quint16 tag = 1, quint16 channels = 2, quint32 rate = 48'000, quint16 bits = 16);
QByteArray Riff(const QByteArray& chunks);
// A complete 16-bit stereo 48 kHz PCM image holding these sample bytes.
QByteArray PcmWav(const QByteArray& samples);
