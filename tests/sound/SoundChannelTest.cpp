// The sound channel against SDL's disk driver, which writes every byte handed to the device into
// SDL_DISKAUDIOFILE. The level sounds are in the device's format, so a
// sound that played whole appears byte for byte in that file.
#include "platform/SoundChannel.h"
#include "platform/WavImage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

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
        ASSERT_TRUE(FChannel.HasDevice()) << "the disk audio driver did not open";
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
