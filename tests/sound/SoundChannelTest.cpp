// The sound channel against SDL's disk driver, which writes every byte handed to the device into
// SDL_DISKAUDIOFILE. The level sounds are in the device's format, so a
// sound that played whole appears byte for byte in that file.
#include "platform/SoundChannel.h"
#include "platform/WavImage.h"
#include "support/WavBuilder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray LevelImage(int level) {
    QFile file(QStringLiteral(SOUND_DIR "/alarm_sound_level%1.wav").arg(level));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Samples(const QByteArray& image) {
    const std::optional<WavImage> wav = ParseWavImage(image);
    return QByteArray(wav->Samples, wav->SampleBytes);
}

class SoundChannelTest : public ::testing::Test {
protected:
    // Before the channel opens its device, which happens once per process.
    static void SetUpTestSuite() {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", DISK_AUDIO_FILE);
    }

    void SetUp() override {
        ASSERT_TRUE(FChannel.OpenOutputNow()) << "the disk audio driver did not open";
        FStart = Output().size();
    }

    // The bytes the device received since the test began, once at least the given amount is there.
    QByteArray OutputAfter(qsizetype atLeast) {
        const QDeadlineTimer deadline(10'000);
        QByteArray out;
        while ((out = Output().mid(FStart)).size() < atLeast && !deadline.hasExpired())
            QThread::msleep(10);
        return out;
    }

    static QByteArray Output() {
        QFile file(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    SoundChannel& FChannel = SoundChannel::Instance();
    qsizetype FStart = 0;
    const QByteArray FLevel10 = LevelImage(10);
    const QByteArray FLevel5 = LevelImage(5);
    const QByteArray FSilence = LevelImage(0);
};

constexpr qsizetype kSecond = 192'000;

// 16-bit samples from the first clearly audible one (above what 8-bit quantisation rounds away).
std::vector<qint16> FromFirstSound(const QByteArray& bytes) {
    std::vector<qint16> samples(size_t(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    const auto first = std::find_if(samples.begin(), samples.end(), [](qint16 s) { return std::abs(s) > 1024; });
    return {first, samples.end()};
}

// The largest difference, sample by sample, between what the device received and the reference
// samples, both taken from their first clear sound on; coarse formats may round that first sound
// into a neighbouring frame, so the best of a few frames' alignment counts.
int LargestDeviation(const QByteArray& out, const QByteArray& reference) {
    const std::vector<qint16> got = FromFirstSound(out), want = FromFirstSound(reference);
    int best = std::numeric_limits<int>::max();
    if (got.size() < want.size())
        return best;
    for (int shift = -8; shift <= 8; shift += 2) {
        const size_t gotFrom = size_t(std::max(shift, 0)), wantFrom = size_t(std::max(-shift, 0));
        int largest = 0;
        for (size_t i = 0; i + wantFrom < want.size(); ++i)
            largest = std::max(largest, std::abs(got[i + gotFrom] - want[i + wantFrom]));
        best = std::min(best, largest);
    }
    return best;
}

} // namespace

TEST_F(SoundChannelTest, BuiltInAndInMemorySoundsReachTheDeviceByteForByte) {
    FChannel.Play({QStringLiteral("ALARM_SOUND_LEVEL10"), nullptr});
    QByteArray out = OutputAfter(kSecond);
    EXPECT_NE(out.indexOf(Samples(FLevel10)), -1);
    EXPECT_FALSE(FChannel.IsPlaying());

    FStart = Output().size();
    FChannel.Play({QString(), &FLevel5});
    out = OutputAfter(kSecond);
    EXPECT_NE(out.indexOf(Samples(FLevel5)), -1);
}

TEST_F(SoundChannelTest, ANewSoundReplacesThePlayingOne) {
    FChannel.Play({QString(), &FLevel10});
    FChannel.Play({QString(), &FLevel5});
    const QByteArray out = OutputAfter(kSecond);
    const qsizetype at = out.indexOf(Samples(FLevel5));
    ASSERT_NE(at, -1);
    EXPECT_EQ(out.indexOf(Samples(FLevel10)), -1);
    // After the new sound only silence follows: the old one does not resume.
    EXPECT_EQ(out.mid(at + Samples(FLevel5).size()), QByteArray(out.size() - at - Samples(FLevel5).size(), '\0'));
}

TEST_F(SoundChannelTest, NoStopNeverCutsASoundAndAnAlarmCutsTheSilentReplay) {
    FChannel.Play({QString(), &FLevel10});
    FChannel.PlayNoStop({QString(), &FSilence});
    EXPECT_TRUE(FChannel.IsPlaying());
    QByteArray out = OutputAfter(kSecond);
    EXPECT_NE(out.indexOf(Samples(FLevel10)), -1);

    FStart = Output().size();
    FChannel.PlayNoStop({QString(), &FSilence});
    FChannel.Play({QString(), &FLevel5});
    out = OutputAfter(kSecond);
    EXPECT_NE(out.indexOf(Samples(FLevel5)), -1);
}

TEST_F(SoundChannelTest, PlaysTheWavFormatsThatSoxWrites) {
    QTemporaryDir folder;
    const QString source = QStringLiteral(SOUND_DIR "/alarm_sound_level10.wav");
    // sox writes the extensible header for more than 16 bits unless told "wavpcm".
    // The device is 16-bit stereo: what arrives must be the source's samples, give or take the
    // rounding of the conversion (and the 8-bit format's own coarseness).
    const struct {
        const char* What;
        QStringList Options;
        int Tolerance;
    } cases[] = {
        {"8-bit unsigned", {"-b", "8", "-e", "unsigned-integer", "--no-dither"}, 256},
        {"24-bit, extensible header", {"-b", "24"}, 2},
        {"24-bit, plain header", {"-b", "24", "-t", "wavpcm"}, 2},
        {"32-bit, extensible header", {"-b", "32", "-e", "signed-integer"}, 2},
        {"32-bit float", {"-b", "32", "-e", "floating-point"}, 2},
    };
    // The channel keeps each image's conversion by its address, so every image keeps its own.
    std::deque<QByteArray> images;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QString path = folder.filePath(QStringLiteral("converted.wav"));
        QProcess sox;
        sox.start(QStringLiteral("sox"), QStringList{source} + c.Options + QStringList{path});
        ASSERT_TRUE(sox.waitForFinished(10'000) && sox.exitCode() == 0) << sox.readAllStandardError().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray& image = images.emplace_back(file.readAll());

        FStart = Output().size();
        FChannel.Play({QString(), &image});
        EXPECT_TRUE(FChannel.IsPlaying());
        const QByteArray out = OutputAfter(kSecond);
        EXPECT_LE(LargestDeviation(out, Samples(FLevel10)), c.Tolerance);
        FChannel.Stop();
    }
}

TEST_F(SoundChannelTest, StopEndsTheSoundAndBrokenImagesPlayNothing) {
    FChannel.Play({QString(), &FLevel10});
    FChannel.Stop();
    EXPECT_FALSE(FChannel.IsPlaying());
    const QByteArray out = OutputAfter(kSecond);
    EXPECT_EQ(out, QByteArray(out.size(), '\0'));

    const QByteArray broken = FLevel10.left(40);
    FChannel.Play({QString(), &broken});
    EXPECT_FALSE(FChannel.IsPlaying());
    FChannel.Play({QStringLiteral("NO_SUCH_SOUND"), nullptr});
    EXPECT_FALSE(FChannel.IsPlaying());
}

namespace {

// 16-bit stereo samples of a device's bytes, left channel.
std::vector<int> LeftChannel(const QByteArray& bytes) {
    std::vector<int> left;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        qint16 sample;
        std::memcpy(&sample, bytes.constData() + at, 2);
        left.push_back(sample);
    }
    return left;
}

int PeakOf(const std::vector<int>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

} // namespace

// A stop in the middle of a ring fades the sound out over a few milliseconds instead of cutting it at
// full swing (which clicks); the silence that follows is whole.
TEST_F(SoundChannelTest, AStopFadesTheSoundOutWithoutAClick) {
    FChannel.Play({QString(), &FLevel10});
    // Well into the ring, at full swing.
    OutputAfter(kSecond / 4);
    FChannel.Stop();
    const std::vector<int> out = LeftChannel(OutputAfter(kSecond));
    const auto last = std::find_if(out.rbegin(), out.rend(), [](int s) { return s != 0; });
    ASSERT_NE(last, out.rend()) << "nothing was played";
    const size_t end = size_t(out.rend() - last);
    constexpr size_t kHalfMs = 24, kFiveMs = 240; // at 48 kHz
    ASSERT_GT(end, kFiveMs * 4);
    const int swing = PeakOf(out, end - kFiveMs * 4, end - kFiveMs);
    EXPECT_GT(swing, 8000) << "the stop did not come at full swing";
    EXPECT_LT(PeakOf(out, end - kHalfMs, end), swing / 8) << "the sound was cut at full swing";
    EXPECT_FALSE(FChannel.IsPlaying());
}

// A ring converted for an output of another rate lasts as long as at its own, to its last sample: the
// decay of a pack's bell reaches the speaker whole, whatever the output's rate.
TEST_F(SoundChannelTest, EverySampleOfASoundComesOutAtEveryRate) {
    // 950 ms at 48 kHz, a tone decaying to near silence, as a pack's bell does.
    constexpr int kFrames = 45'600;
    QByteArray samples;
    for (int i = 0; i < kFrames; ++i) {
        const double envelope = std::exp(-6.0 * i / kFrames);
        const auto value = qint16(20'000 * envelope * std::sin(2 * M_PI * 880 * i / 48'000.0));
        samples += QByteArray(reinterpret_cast<const char*>(&value), 2).repeated(2);
    }
    const QByteArray image = PcmWav(samples);
    const std::vector<int> source = LeftChannel(samples);
    const auto tailPeak = [](const std::vector<int>& frames, size_t ms, int rate) {
        const size_t tail = size_t(rate) * ms / 1000;
        return PeakOf(frames, frames.size() - tail, frames.size());
    };
    for (const int rate : {22'050, 44'100, 48'000, 96'000}) {
        SCOPED_TRACE(rate);
        const std::vector<quint8> converted = FChannel.ConvertForTest(image, rate);
        const std::vector<int> out =
            LeftChannel(QByteArray(reinterpret_cast<const char*>(converted.data()), qsizetype(converted.size())));
        EXPECT_EQ(out.size(), size_t((qint64(kFrames) * rate + 24'000) / 48'000));
        // The last 5 ms as loud as the source's last 5 ms (near silence), not a cut-off decay.
        EXPECT_LT(tailPeak(out, 5, rate), tailPeak(source, 5, 48'000) * 3 / 2 + 64);
    }
}
