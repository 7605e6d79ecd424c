#include "platform/SampleFade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <typename Sample>
std::vector<Sample> Faded(std::vector<Sample> samples, std::uint16_t format, int channels, std::size_t from,
                          std::size_t fadeFrames) {
    SampleFade::Apply(reinterpret_cast<std::uint8_t*>(samples.data()), samples.size() / std::size_t(channels), format,
                      channels, from, fadeFrames);
    return samples;
}

} // namespace

// The fade's gain falls linearly from 1 to 0 over its frames, the same on every channel, in each
// format the output may have; past its end only silence is left, and a format it does not know is
// left as it was.
TEST(SampleFadeTest, AFadeScalesEveryChannelDownToSilence) {
    EXPECT_EQ(Faded<std::int16_t>({1000, -1000, 1000, -1000, 1000, -1000, 1000, -1000}, SampleFade::S16, 2, 0, 4),
              (std::vector<std::int16_t>{1000, -1000, 750, -750, 500, -500, 250, -250}));
    EXPECT_EQ(Faded<std::int16_t>({1000, 1000, 1000}, SampleFade::S16, 1, 3, 4),
              (std::vector<std::int16_t>{250, 0, 0}));
    EXPECT_EQ(Faded<float>({1.0f, 1.0f}, SampleFade::F32, 1, 1, 2), (std::vector<float>{0.5f, 0.0f}));
    EXPECT_EQ(Faded<std::int32_t>({1 << 30, 1 << 30}, SampleFade::S32, 1, 0, 2),
              (std::vector<std::int32_t>{1 << 30, 1 << 29}));
    EXPECT_EQ(Faded<std::uint8_t>({228, 28, 228}, SampleFade::U8, 1, 0, 2), (std::vector<std::uint8_t>{228, 78, 128}));
    EXPECT_EQ(Faded<std::int16_t>({1000, 1000}, 0x9010 /* 16-bit, big-endian */, 1, 0, 2),
              (std::vector<std::int16_t>{1000, 1000}));
    EXPECT_EQ(SampleFade::FadeFrames(48'000), 240u);
    EXPECT_EQ(SampleFade::FadeFrames(44'100), 220u);
}

TEST(SampleFadeTest, ASoundLastsAsLongAtEveryRate) {
    const struct {
        std::size_t Frames;
        int From, To;
        std::size_t Expected;
    } cases[] = {{45'600, 48'000, 44'100, 41'895}, {45'600, 48'000, 48'000, 45'600}, {45'600, 48'000, 96'000, 91'200},
                 {45'600, 48'000, 22'050, 20'948}, {44'100, 44'100, 48'000, 48'000}, {1, 48'000, 8'000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleFade::FramesAtRate(c.Frames, c.From, c.To), c.Expected) << c.From << " -> " << c.To;
}
