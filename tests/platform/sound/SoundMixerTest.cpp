// The mixer: the ramp of a sound that is cut off, and when an ended sound is reported.
#include "platform/sound/SoundMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

SoundMixer::Pcm constant(int frames, std::int16_t value)
{
    return std::make_shared<const std::vector<std::int16_t>>(2 * frames, value);
}

} // namespace

TEST(SoundMixerTest, CutOffSoundRampsDownUnderTheNewOne)
{
    SoundMixer mixer;
    std::vector<std::uint64_t> delivered;
    std::vector<std::int16_t> out(2 * 512);
    mixer.start(1, constant(44100, 20000));
    mixer.mix(out.data(), 100, delivered);
    EXPECT_EQ(out[0], 20000);
    mixer.start(2, constant(44100, 0));
    mixer.mix(out.data(), 512, delivered);
    // Falls by no more than one ramp step per frame, and is gone once the ramp is over.
    int previous = 20000;
    for (int i = 0; i < 512; ++i) {
        EXPECT_LE(std::abs(out[2 * i] - previous), 20000 / SoundMixer::kRampFrames + 1) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
        previous = out[2 * i];
    }
    EXPECT_EQ(out[2 * SoundMixer::kRampFrames], 0);
    EXPECT_TRUE(delivered.empty()); // the faded sound ended in this buffer: reported with the next one
    mixer.mix(out.data(), 512, delivered);
    EXPECT_EQ(delivered, std::vector<std::uint64_t>{1});
}

TEST(SoundMixerTest, EndIsReportedOnceTheBufferHoldingItWasHandedOver)
{
    SoundMixer mixer;
    std::vector<std::uint64_t> delivered;
    std::vector<std::int16_t> out(2 * 512);
    mixer.start(7, constant(600, 1000));
    mixer.mix(out.data(), 512, delivered);
    mixer.mix(out.data(), 512, delivered); // the last 88 frames, then silence
    EXPECT_EQ(out[2 * 87], 1000);
    EXPECT_EQ(out[2 * 88], 0);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(mixer.busy());
    mixer.mix(out.data(), 512, delivered);
    EXPECT_EQ(delivered, std::vector<std::uint64_t>{7});
    EXPECT_FALSE(mixer.busy());
}

TEST(SoundMixerTest, SoundCutOffBeforeItWasHeardEndsWithoutRampAndLoudSumsClip)
{
    SoundMixer mixer;
    std::vector<std::uint64_t> delivered;
    std::vector<std::int16_t> out(2 * 64);
    mixer.start(1, constant(1000, 30000));
    mixer.start(2, constant(1000, 30000)); // 1 never played
    mixer.mix(out.data(), 64, delivered);
    EXPECT_EQ(out[0], 30000);
    mixer.start(3, constant(1000, 30000)); // 2 fades under 3: the sum is clipped, not wrapped
    mixer.mix(out.data(), 64, delivered);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(delivered, std::vector<std::uint64_t>{1});
}

TEST(SoundMixerTest, StreamIsMixedUnderTheSoundsInOrderAcrossTheRingsEnd)
{
    SoundMixer mixer;
    StreamBuffer &stream = mixer.stream();
    std::vector<std::uint64_t> delivered;
    std::vector<std::int16_t> out(2 * 512);
    const std::uint64_t id = stream.begin();
    // Frame k holds k on the left and -k on the right, so order and channels show.
    std::vector<std::int16_t> ramp;
    for (int k = 0; k < static_cast<int>(SoundMixer::kStreamFrames) + 1000; ++k) {
        ramp.push_back(static_cast<std::int16_t>(k % 30000));
        ramp.push_back(static_cast<std::int16_t>(-(k % 30000)));
    }
    EXPECT_EQ(stream.write(id, ramp.data(), ramp.size() / 2), SoundMixer::kStreamFrames); // the queue is full
    mixer.mix(out.data(), 512, delivered);
    EXPECT_EQ(stream.played(id), 512u);
    // Room again: the rest goes in at the ring's start.
    EXPECT_EQ(stream.write(id, ramp.data() + 2 * SoundMixer::kStreamFrames, 1000), 512u);
    std::size_t frame = 512;
    while (stream.queued() > 0) {
        mixer.mix(out.data(), 512, delivered);
        for (int i = 0; i < 512 && frame < SoundMixer::kStreamFrames + 512; ++i, ++frame) {
            ASSERT_EQ(out[2 * i], ramp[2 * frame]) << frame;
            ASSERT_EQ(out[2 * i + 1], ramp[2 * frame + 1]) << frame;
        }
    }
    EXPECT_EQ(frame, SoundMixer::kStreamFrames + 512);

    // A sound over the stream adds to it and clips; the stream does not make the mixer busy.
    EXPECT_FALSE(mixer.busy());
    std::vector<std::int16_t> loud(2 * 512, 30000);
    ASSERT_EQ(stream.write(id, loud.data(), 512), 512u);
    mixer.start(1, constant(512, 10000));
    mixer.mix(out.data(), 512, delivered);
    EXPECT_EQ(out[0], 32767);
    stream.end(id);
    EXPECT_EQ(stream.write(id, loud.data(), 512), 0u);
    EXPECT_EQ(stream.played(id), SoundMixer::kStreamFrames + 1024); // kept once ended
}
