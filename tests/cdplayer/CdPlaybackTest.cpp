// A disc image played through the real sound device (SDL's disk driver writes what it plays to a
// file), with the spoken time over it.
#include "cdplayer/cdio/CdioDevice.h"
#include "platform/sound/SdlSound.h"
#include "platform/sound/SoundDecoder.h"
#include "tests/cdplayer/DiscImage.h"
#include "tests/support/TempFolder.h"
#include "voice/Announcer.h"
#include "voice/QtClipSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace CdTime;
using Mode = CdAudioDevice::Mode;
using NoticeResult = CdAudioDevice::NoticeResult;

namespace {

std::vector<std::int16_t> leftChannel(const std::vector<std::int16_t> &stereo)
{
    std::vector<std::int16_t> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = stereo[2 * i];
    return left;
}

// Frequency of a tone from its rising zero crossings.
double frequency(const std::int16_t *samples, std::size_t n)
{
    int rising = 0;
    for (std::size_t i = 1; i < n; ++i)
        rising += samples[i - 1] < 0 && samples[i] >= 0;
    return rising * 44100.0 / static_cast<double>(n);
}

} // namespace

TEST(CdPlaybackTest, TrackTwoPlaysItsToneToItsEndThenSilenceWithTheSpokenTimeOverIt)
{
    ensureApplication();
    TempFolder dir;
    const std::string cue = dir.file("four.cue");
    // Four tracks; track 2 is a 660 Hz tone of 4 seconds from sector 75 on.
    ASSERT_TRUE(makeDiscImage(cue, {"1", "4", "1", "1"}));
    const auto tone = leftChannel(binSamples(dir.file("four.bin"), 75, 300));
    const std::string capture = dir.file("capture.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    std::vector<std::int16_t> spoken;
    {
        SdlSound sound;
        ASSERT_TRUE(sound.hasDevice());
        QtClipSource clips;
        Announcer announcer(sound, clips);
        CdioDevice cd(sound);
        std::vector<NoticeResult> notices;
        cd.setNoticeHandler([&](NoticeResult r) { notices.push_back(r); });
        cd.open(cue);
        ASSERT_TRUE(runUntil([&] { return cd.mode() == Mode::Stopped; }));
        ASSERT_TRUE(cd.setStart(tmsf(2, 0, 0, 0)));
        ASSERT_TRUE(cd.setEnd(tmsf(3, 0, 0, 0)));
        ASSERT_TRUE(cd.play(CdAudioDevice::Notice::With));
        EXPECT_FALSE(sound.isPlaying()); // a disc is no sound for SND_NOSTOP

        ASSERT_TRUE(runUntil([&] { return framesIntoTrack(cd.position()) >= 75; }));
        bool said = false;
        for (const SoundItem &item : announcer.announcement(7, 5, VoiceSettings{}))
            ASSERT_TRUE(SoundDecoder::appendMemory(*item.memory, spoken));
        ASSERT_TRUE(announcer.SpeakTime(7, 5, VoiceSettings{}, [&] { said = true; }));
        ASSERT_TRUE(runUntil([&] { return said; }));
        EXPECT_EQ(cd.mode(), Mode::Playing); // the announcement did not cut the disc off

        ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
        EXPECT_EQ(notices, std::vector{NoticeResult::Successful});
        EXPECT_EQ(cd.mode(), Mode::Stopped);
        EXPECT_EQ(cd.position(), tmsf(3, 0, 0, 0));
        runFor(100);
        EXPECT_TRUE(sound.devicePaused());
    } // closing the device flushes the capture

    const auto out = leftChannel(binSamples(capture, 0, std::filesystem::file_size(capture) / 2352 + 1));
    const auto voice = leftChannel(spoken);
    // The disc starts with a second of tone alone.
    const auto start = std::search(out.begin(), out.end(), tone.begin(), tone.begin() + 4410) - out.begin();
    ASSERT_LT(start, static_cast<std::ptrdiff_t>(out.size())) << "track 2 not found in the capture";
    ASSERT_GE(out.size(), start + tone.size());

    // What is there beside the tone is the spoken time, sample for sample (summed, then clipped).
    std::vector<int> rest(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i)
        rest[i] = out[start + i] - tone[i];
    const auto heard = std::find_if(rest.begin(), rest.end(), [](int v) { return v != 0; }) - rest.begin();
    const auto lead =
        std::find_if(voice.begin(), voice.end(), [](std::int16_t v) { return v != 0; }) - voice.begin();
    const std::ptrdiff_t voiceAt = heard - lead;
    ASSERT_GT(voiceAt, 44100 * 9 / 10) << "the spoken time is not in the capture";
    ASSERT_LE(voiceAt + voice.size(), tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) - voiceAt;
        const int expected = k >= 0 && k < static_cast<std::ptrdiff_t>(voice.size())
                                 ? std::clamp(tone[i] + voice[k], -32768, 32767) - tone[i]
                                 : 0;
        ASSERT_EQ(rest[i], expected) << "at " << i;
    }

    // The tone is track 2's, before and after the spoken time; the disc then falls silent.
    EXPECT_NEAR(frequency(out.data() + start, voiceAt), 660, 7);
    const std::size_t after = voiceAt + voice.size();
    EXPECT_NEAR(frequency(out.data() + start + after, tone.size() - after), 660, 7);
    EXPECT_TRUE(
        std::all_of(out.begin() + start + tone.size(), out.end(), [](std::int16_t v) { return v == 0; }));
}
