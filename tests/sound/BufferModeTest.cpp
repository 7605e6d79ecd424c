// The channel's two buffers on SDL's dummy driver: the long one while only the silent replay plays,
// the short one as soon as an alarm or a preview plays.
#include "platform/SoundChannel.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SoundChannelBuffers, TheSilentReplayGetsTheLongBufferAndAnAlarmTheShortOne) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    QFile file(QStringLiteral(SOUND_DIR "/alarm_sound_level0.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray silence = file.readAll();
    SoundChannel channel;
    channel.PlayNoStop({QString(), &silence});
    ASSERT_TRUE(channel.IsPlaying()) << "the dummy audio driver did not open";
    EXPECT_FALSE(channel.IsPrompt());
    channel.Play({QStringLiteral("ALARM_SOUND_LEVEL5"), nullptr});
    EXPECT_TRUE(channel.IsPrompt());
    EXPECT_TRUE(channel.IsPlaying());
    // Right after an alarm's sound the silent replay keeps the short buffer and cuts nothing.
    channel.PlayNoStop({QString(), &silence});
    EXPECT_TRUE(channel.IsPrompt());
}
