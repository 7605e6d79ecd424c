// When the channel holds its output open, on SDL's dummy driver and the settable clock: while a sound
// is near, and after a sound for a quiet while; closed otherwise.
#include "platform/Clock.h"
#include "platform/SoundChannel.h"

#include <QFile>
#include <gtest/gtest.h>

class SoundChannelOutput : public testing::Test {
protected:
    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "dummy");
        Clock::SetForTest(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        QFile file(QStringLiteral(SOUND_DIR "/alarm_sound_level0.wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FSilence = file.readAll();
    }
    void TearDown() override { Clock::UseSystemClock(); }

    void ReplaySilence() { FChannel.PlayNoStop({QString(), &FSilence}); }
    void PlayLevel5() { FChannel.Play({QStringLiteral("ALARM_SOUND_LEVEL5"), nullptr}); }

    QByteArray FSilence;
    SoundChannel FChannel;
};

TEST_F(SoundChannelOutput, TheSilentReplayHoldsTheOutputOnlyWhileASoundIsNear) {
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen()) << "nothing is near: no stream for the sound server to serve";

    FChannel.KeepOutputOpenFor(30'000);
    ReplaySilence();
    ASSERT_TRUE(FChannel.IsPlaying()) << "the dummy audio driver did not open";

    Clock::AdvanceForTest(29'000);
    ReplaySilence();
    EXPECT_TRUE(FChannel.IsOpen());
    FChannel.Stop(); // the dummy device plays in real time: the silence would still be playing
    Clock::AdvanceForTest(1'000);
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen());

    // Asked again, it opens again; a clock set back before the asking ends the wait at once.
    FChannel.KeepOutputOpenFor(30'000);
    ReplaySilence();
    EXPECT_TRUE(FChannel.IsOpen());
    FChannel.Stop();
    Clock::AdvanceForTest(-60'000);
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen());
    // A request made then lasts its own length, not up to the earlier one's end.
    FChannel.KeepOutputOpenFor(10'000);
    Clock::AdvanceForTest(10'000);
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen());
}

TEST_F(SoundChannelOutput, APreviewOpensTheOutputWhichClosesAfterAQuietWhile) {
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying());
    FChannel.Stop();
    Clock::AdvanceForTest(4'000);
    ReplaySilence();
    EXPECT_TRUE(FChannel.IsOpen());
    FChannel.Stop();
    Clock::AdvanceForTest(1'000);
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen());
    // And opens again for the next one.
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying());
}
