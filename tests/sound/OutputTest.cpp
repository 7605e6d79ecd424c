// When the channel holds its output open, on SDL's dummy driver and the settable clock: from a sound
// that must be heard until a quiet while after it, never for the silent replay alone; and an output
// that could not be opened is tried again by a later sound, at most every few seconds.
#include "platform/Clock.h"
#include "platform/SoundChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    void TearDown() override {
        Clock::UseSystemClock();
        FChannel.SetDriversForTest({});
    }

    void ReplaySilence() { FChannel.PlayNoStop({QString(), &FSilence}); }
    static SoundSource Level5() { return {QStringLiteral("ALARM_SOUND_LEVEL5"), nullptr}; }
    void PlayLevel5() { FChannel.Play(Level5()); }

    QByteArray FSilence;
    SoundChannel FChannel;
};

TEST_F(SoundChannelOutput, ASoundOpensTheOutputWhichClosesAfterAQuietWhile) {
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen()) << "the silent replay alone must not hold a stream on the sound server";

    PlayLevel5();
    ASSERT_TRUE(FChannel.IsPlaying()) << "the dummy audio driver did not open";
    // A sound that plays is never cut, however long ago it started (a long sound of a pack).
    Clock::AdvanceForTest(60'000);
    FChannel.CloseWhenQuiet();
    EXPECT_TRUE(FChannel.IsOpen());
    FChannel.Stop(); // the dummy device plays in real time: the sound would still be playing

    PlayLevel5();
    FChannel.Stop();
    Clock::AdvanceForTest(4'000);
    ReplaySilence();
    FChannel.CloseWhenQuiet();
    EXPECT_TRUE(FChannel.IsOpen()) << "a preview's level is often changed again within seconds";
    // The silence the replay started there does not count as a sound: the quiet ends on time.
    Clock::AdvanceForTest(1'000);
    ReplaySilence();
    EXPECT_TRUE(FChannel.IsOpen()) << "the replay itself closes nothing";
    FChannel.CloseWhenQuiet();
    EXPECT_FALSE(FChannel.IsOpen());

    // Opens again for the next sound; a clock set back counts as time passed.
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying());
    FChannel.Stop();
    Clock::AdvanceForTest(-60'000);
    FChannel.CloseWhenQuiet();
    EXPECT_FALSE(FChannel.IsOpen());
}

// The channel closes the output by itself: its quiet timer runs without the replay or anyone else.
TEST_F(SoundChannelOutput, TheQuietTimerClosesTheOutputByItself) {
    Clock::UseSystemClock();
    PlayLevel5();
    ASSERT_TRUE(FChannel.IsOpen());
    FChannel.Stop();
    QElapsedTimer waited;
    waited.start();
    while (FChannel.IsOpen() && waited.elapsed() < 15'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    EXPECT_FALSE(FChannel.IsOpen()) << "the output stayed open with nobody replaying";
    EXPECT_GE(waited.elapsed(), 4'500);
}

TEST_F(SoundChannelOutput, AFailedOpenIsTriedAgainByALaterSoundEveryFewSeconds) {
    // No sound server yet, as at a login whose sound service starts late.
    FChannel.SetDriversForTest({"no_such_driver"});
    PlayLevel5();
    EXPECT_FALSE(FChannel.IsOpen());

    FChannel.SetDriversForTest({"dummy"}); // the server is up
    Clock::AdvanceForTest(1'000);
    ReplaySilence();
    PlayLevel5();
    EXPECT_FALSE(FChannel.IsOpen()) << "a second after a failure the open is not tried yet";
    Clock::AdvanceForTest(1'000);
    ReplaySilence();
    EXPECT_FALSE(FChannel.IsOpen()) << "the silent replay never opens the output";
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying()) << "the sound after the retry time did not open the output";
}

// An alarm about to ring starts the driver ahead, with no output (no stream for the server to serve);
// its ring then only opens the output. Nothing played by the time asked for: the driver is ended.
TEST_F(SoundChannelOutput, ADriverStartedAheadOfAnAlarmWaitsForItsRingOrItsTime) {
    FChannel.PrepareOutput(40'000);
    EXPECT_TRUE(FChannel.DriverStarted());
    EXPECT_FALSE(FChannel.IsOpen()) << "no stream before the ring";
    Clock::AdvanceForTest(30'000);
    FChannel.CloseWhenQuiet();
    EXPECT_TRUE(FChannel.DriverStarted()) << "ended before the alarm's time";
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying());
    FChannel.Stop();
    Clock::AdvanceForTest(15'000);
    FChannel.CloseWhenQuiet();
    EXPECT_FALSE(FChannel.IsOpen());
    EXPECT_FALSE(FChannel.DriverStarted()) << "the driver stayed after the ring and its quiet while";

    FChannel.PrepareOutput(40'000);
    ASSERT_TRUE(FChannel.DriverStarted());
    Clock::AdvanceForTest(41'000);
    FChannel.CloseWhenQuiet();
    EXPECT_FALSE(FChannel.DriverStarted()) << "the driver stayed for an alarm that never rang";

    // A clock set back far ends it too.
    FChannel.PrepareOutput(40'000);
    Clock::AdvanceForTest(-3'600'000);
    FChannel.CloseWhenQuiet();
    EXPECT_FALSE(FChannel.DriverStarted());
}

// The sound that will ring is converted ahead with the driver, for the output the system describes,
// and is still ready when the ring opens that output: the first ring converts nothing while the
// opened output already plays silence ahead of it.
TEST_F(SoundChannelOutput, TheRingingSoundIsConvertedAheadOfItsAlarm) {
    FChannel.PrepareOutput(40'000, Level5());
    ASSERT_TRUE(FChannel.DriverStarted());
    EXPECT_FALSE(FChannel.IsOpen());
    EXPECT_TRUE(FChannel.HasConvertedForTest(Level5()));
    PlayLevel5();
    EXPECT_TRUE(FChannel.IsPlaying());
    EXPECT_TRUE(FChannel.HasConvertedForTest(Level5())) << "the open dropped the sound made ahead";
}
