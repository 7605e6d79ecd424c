// Without any usable audio device every call of the channel is a harmless no-op.
#include "platform/SoundChannel.h"

#include <gtest/gtest.h>

TEST(SoundChannelWithoutDevice, EveryCallIsASilentNoOp) {
    SoundChannel& channel = SoundChannel::Instance();
    // No driver that reaches anything: a sound server running beside the test must not be found.
    channel.SetDriversForTest({"no_such_driver"});
    const QByteArray image("RIFF....WAVE");
    channel.Play({QStringLiteral("ALARM_SOUND_LEVEL10"), nullptr});
    channel.PlayNoStop({QString(), &image});
    channel.Stop();
    EXPECT_FALSE(channel.OpenOutputNow());
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.FirstSampleTime(), std::chrono::steady_clock::time_point());
}
