// A machine whose SDL library cannot be loaded: the program has no sound, says why, and every call
// is a harmless no-op.
#include "platform/SoundChannel.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The library path is read when a process starts, so the channel runs in a fresh copy of this test
// (the "threadsafe" death test style executes the test program again), with a file that is no
// library first on the path in place of SDL's. SDL's dummy driver would open anywhere.
TEST(SoundChannelWithoutLibrary, EveryCallIsASilentNoOpAndTheLogSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qputenv("LD_LIBRARY_PATH", BROKEN_SDL_DIR);
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_EXIT(
        {
            SoundChannel& channel = SoundChannel::Instance();
            channel.PlayNoStop({QStringLiteral("ALARM_SOUND_LEVEL0"), nullptr});
            channel.Play({QStringLiteral("ALARM_SOUND_LEVEL10"), nullptr});
            channel.Stop();
            std::exit(channel.OpenOutputNow() || channel.IsOpen() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "No sound: .*broken_sdl");
}
