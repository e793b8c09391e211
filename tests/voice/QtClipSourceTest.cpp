// The clips compiled into the program: found without regard to letter case, shared while in use, all sound.
#include "voice/QtClipSource.h"
#include "platform/sound/SoundDecoder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

TEST(QtClipSourceTest, FindsClipsWithoutRegardToCaseAndKeepsThem)
{
    QtClipSource clips;
    const auto seven = clips.clip("WAVEFILE_7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(clips.clip("wavefile_7"), seven); // the same bytes, not read again
    EXPECT_NE(clips.clip("Wavefile_oclock"), nullptr);
    EXPECT_NE(clips.clip("WaveFile_0"), nullptr);
    EXPECT_NE(clips.clip("WaveFile_0"), seven);
    for (const char *missing : {"WAVEFILE_60", "WAVEFILE_", "", "WAVEFILE_7.wav", "../voice/WAVEFILE_7"})
        EXPECT_EQ(clips.clip(missing), nullptr) << missing;
}

TEST(QtClipSourceTest, ClipsNoLongerPlayingAreNotHeld)
{
    // A clock speaking all day says every word; it must not keep each one it has said.
    QtClipSource clips;
    auto seven = clips.clip("WAVEFILE_7");
    ASSERT_NE(seven, nullptr);
    const std::vector<std::uint8_t> bytes = *seven;
    const std::weak_ptr<const std::vector<std::uint8_t>> held = seven;
    seven.reset();
    EXPECT_TRUE(held.expired());
    const auto again = clips.clip("wavefile_7");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, bytes);
}

TEST(QtClipSourceTest, FileNamesAreMatchedWithoutRegardToCaseToo)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("wavefile_oclock.WAV"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    QtClipSource clips(dir.path());
    const auto clip = clips.clip("WAVEFILE_OCLOCK");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(std::string(clip->begin(), clip->end()), "RIFF");
}

TEST(QtClipSourceTest, EveryClipIsAShortWordThatStartsAtOnce)
{
    QtClipSource clips;
    std::vector<std::string> names{"WAVEFILE_30", "WAVEFILE_40", "WAVEFILE_50", "WAVEFILE_OCLOCK"};
    for (int n = 0; n <= 20; ++n)
        names.push_back("WAVEFILE_" + std::to_string(n));
    for (const std::string &name : names) {
        const auto bytes = clips.clip(name);
        ASSERT_NE(bytes, nullptr) << name;
        std::vector<std::int16_t> pcm;
        ASSERT_TRUE(SoundDecoder::appendMemory(*bytes, pcm)) << name;
        const auto frames = pcm.size() / 2;
        EXPECT_GT(frames, 44100 / 10) << name;
        EXPECT_LT(frames, 44100 * 7 / 10) << name; // one word, said at the pace of a time
        // Sound within 25 ms of the start (a stop's closure may come first: the t of twelve), and both
        // ends at rest so clips join without a click.
        const auto loud =
            std::find_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return std::abs(s) > 16; });
        EXPECT_LT((loud - pcm.begin()) / 2, 44100 * 25 / 1000) << name;
        EXPECT_LT(std::abs(pcm.front()), 100) << name;
        EXPECT_LT(std::abs(pcm.back()), 100) << name;
    }
}
