/*
 * Measures the built-in alarm sounds as shipped: format and length, the step in loudness from
 * level to level, and the pattern of bursts. Each test reads the WAV files from the sound folder,
 * parses them, and works on the samples, mostly on the left channel as numbers.
 */
#include "platform/WavImage.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array.
QByteArray ReadLevel(int level) {
    QFile file(QStringLiteral(SOUND_DIR "/alarm_sound_level%1.wav").arg(level));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<qint16> LeftChannel(const WavImage& wav) {
    std::vector<qint16> left;
    const auto* samples = reinterpret_cast<const qint16*>(wav.Samples);
    // Stereo samples alternate left and right, so every second 16-bit value belongs to the left
    // channel.
    for (qsizetype i = 0; i < wav.SampleBytes / 2; i += 2)
        left.push_back(samples[i]);
    return left;
}

double PeakDb(const std::vector<qint16>& samples) {
    int peak = 0;
    for (qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    // Full scale is 0 dB, so a peak of about 29,204 gives -1 dB. Silence would give minus
    // infinity, which is why the level comparison starts at level 1.
    return 20 * std::log10(peak / 32768.0);
}

} // namespace

TEST(LevelSounds, HaveTheFormatAndLengthOfTheBuiltInSounds) {
    for (int level = 0; level <= 10; ++level) {
        const QByteArray image = ReadLevel(level);
        const std::optional<WavImage> wav = ParseWavImage(image);
        ASSERT_TRUE(wav) << "level " << level;
        EXPECT_EQ(wav->Channels, 2);
        EXPECT_EQ(wav->SampleRate, 48'000);
        EXPECT_EQ(wav->BitsPerSample, 16);
        // 94,080 bytes at 4 bytes per stereo frame are 23,520 frames, or 490 ms at 48 kHz.
        EXPECT_EQ(wav->SampleBytes, 94'080);
    }
    const QByteArray silent = ReadLevel(0);
    const std::optional<WavImage> wav = ParseWavImage(silent);
    EXPECT_EQ(QByteArray(wav->Samples, wav->SampleBytes), QByteArray(94'080, '\0'));
}

TEST(LevelSounds, EachLevelIs5DbAboveTheOneBelowAndLevel10Peaks1DbBelowFullScale) {
    std::vector<double> peaks;
    for (int level = 1; level <= 10; ++level) {
        const QByteArray image = ReadLevel(level);
        peaks.push_back(PeakDb(LeftChannel(*ParseWavImage(image))));
    }
    EXPECT_NEAR(peaks.back(), -1.0, 0.2);
    for (size_t i = 1; i < peaks.size(); ++i)
        EXPECT_NEAR(peaks[i] - peaks[i - 1], 5.0, 0.5) << "level " << i + 1;
    // Nine steps of 5 dB make 45 dB; this also catches small errors that add up in one direction.
    EXPECT_NEAR(peaks.back() - peaks.front(), 45.0, 0.5);
}

TEST(LevelSounds, FourBurstsWithinTheFirst440MsThenSilence) {
    const QByteArray image = ReadLevel(10);
    const std::vector<qint16> left = LeftChannel(*ParseWavImage(image));
    // Bursts are where a 1 ms window holds any sample above 10 % of full scale.
    std::vector<std::pair<double, double>> bursts; // start and length in ms
    bool inBurst = false;
    // At 48 kHz one millisecond is 48 samples.
    for (size_t ms = 0; ms * 48 < left.size(); ++ms) {
        bool loud = false;
        for (size_t i = ms * 48; i < std::min(left.size(), (ms + 1) * 48); ++i)
            loud = loud || std::abs(int(left[i])) > 3277;
        if (loud && !inBurst)
            bursts.push_back({double(ms), 0});
        // The length counts both end windows: loud from window 5 to window 84 is 84 - 5 + 1 = 80
        // ms.
        if (loud)
            bursts.back().second = double(ms) - bursts.back().first + 1;
        inBurst = loud;
    }
    ASSERT_EQ(bursts.size(), 4u);
    EXPECT_NEAR(bursts[0].second, 80, 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(bursts[i].second, 110, 4) << i;
        EXPECT_NEAR(bursts[i].first - (bursts[i - 1].first + bursts[i - 1].second), 10, 4) << i;
    }
    // 80 + 3 × 110 ms of tone and 3 × 10 ms of gaps make 440 ms; the limit leaves one more window.
    EXPECT_LE(bursts[3].first + bursts[3].second, 441);
    // The tone is near 2 kHz: about 4 zero crossings per millisecond inside a burst.
    int crossings = 0;
    // This looks at 20 to 60 ms, well inside the first burst. A 2 kHz tone crosses zero twice per
    // cycle, so these 40 ms hold about 160 crossings.
    for (size_t i = 48 * 20; i < 48 * 60; ++i)
        crossings += (left[i - 1] < 0) != (left[i] < 0);
    EXPECT_NEAR(crossings / 40.0, 4.0, 0.2);
}
