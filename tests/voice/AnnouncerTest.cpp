// The announcer: the interval table, the clips of each time, the user's wave and missing clips.
#include "voice/Announcer.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Clips whose bytes are their own upper-case names, so a test can read back what was queued.
class FakeClips : public ClipSource
{
public:
    // The keys are all upper case, because clip() raises the asked name before it looks it up. The
    // numbers 0 to 20, the three tens and the o'clock word are enough for any time: 45 is made of
    // 40 and 5.
    FakeClips()
    {
        for (int n = 0; n <= 20; ++n)
            add("WAVEFILE_" + std::to_string(n));
        for (const char *name : {"WAVEFILE_30", "WAVEFILE_40", "WAVEFILE_50", "WAVEFILE_OCLOCK"})
            add(name);
    }
    void add(const std::string &name)
    {
        clips[name] = std::make_shared<std::vector<std::uint8_t>>(name.begin(), name.end());
    }

    // The name is recorded before it is raised to upper case, so asked keeps the caller's spelling
    // while the lookup ignores case. A name that is not in the map gives null, which is how a test
    // stages a missing clip.
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view name) override
    {
        asked.emplace_back(name);
        std::string key(name);
        // The lambda takes unsigned char because toupper is undefined for negative values other
        // than EOF, which a plain char can hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        auto it = clips.find(key);
        return it == clips.end() ? nullptr : it->second;
    }

    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> clips;
    // Names in the order they were requested, including those that had no clip.
    std::vector<std::string> asked;
};

// What a sequence plays, as names: clips by their name, files as "file:<name>".
std::vector<std::string> names(const std::vector<SoundItem> &items)
{
    std::vector<std::string> out;
    for (const SoundItem &item : items) {
        // Clips must carry noDefault and files must not. These checks do not stop the test, so the
        // full list still comes back for the caller to compare.
        if (item.memory) {
            EXPECT_TRUE(item.noDefault);
            out.emplace_back(item.memory->begin(), item.memory->end());
        } else {
            EXPECT_FALSE(item.noDefault);
            out.push_back("file:" + item.fileName);
        }
    }
    return out;
}

using Names = std::vector<std::string>;

} // namespace

TEST(IntervalDueTest, MinutesThatAnnounceForEachInterval)
{
    const std::map<int, std::vector<int>> due = {
        {5, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}},
        {10, {0, 10, 20, 30, 40, 50}},
        {15, {0, 15, 30, 45}},
        {30, {0, 30}},
        {60, {0}},
    };
    // Each minute of the hour is tried against each interval, so an announcement too many fails as
    // surely as one too few: at minute 45 the interval 15 must be due and 10 must not.
    for (int minute = 0; minute < 60; ++minute) {
        EXPECT_TRUE(IntervalDue(1, minute));
        for (const auto &[howOften, minutes] : due) {
            const bool want = std::count(minutes.begin(), minutes.end(), minute) > 0;
            EXPECT_EQ(IntervalDue(howOften, minute), want) << howOften << " at " << minute;
        }
        // Values outside the table are never due, not even at minute 0. A bare remainder test
        // would not do: it would accept 20 at minute 40 and divide by zero for 0.
        for (int other : {0, -5, 2, 20, 45, 61, 120})
            EXPECT_FALSE(IntervalDue(other, minute)) << other << " at " << minute;
    }
}

TEST(AnnouncerTest, ClipsOfEachTime)
{
    // The minutes sit on each side of where the wording changes: 0 takes the o'clock word, 1 to 9
    // put a zero first, 10 to 20 are a single clip, and above that a ten is followed by a unit
    // unless the unit is 0.
    const struct
    {
        int hour, minute;
        Names clips;
    } cases[] = {
        {12, 0, {"WAVEFILE_12", "WAVEFILE_OCLOCK"}},
        {7, 5, {"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"}},
        {7, 1, {"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_1"}},
        {7, 9, {"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_9"}},
        {7, 10, {"WAVEFILE_7", "WAVEFILE_10"}},
        {7, 13, {"WAVEFILE_7", "WAVEFILE_13"}},
        {7, 20, {"WAVEFILE_7", "WAVEFILE_20"}},
        {7, 21, {"WAVEFILE_7", "WAVEFILE_20", "WAVEFILE_1"}},
        {7, 30, {"WAVEFILE_7", "WAVEFILE_30"}},
        {7, 45, {"WAVEFILE_7", "WAVEFILE_40", "WAVEFILE_5"}},
        {11, 59, {"WAVEFILE_11", "WAVEFILE_50", "WAVEFILE_9"}},
        {1, 50, {"WAVEFILE_1", "WAVEFILE_50"}},
    };
    for (const auto &c : cases) {
        FakeSound sound;
        FakeClips clips;
        Announcer announcer(sound, clips);
        bool done = false;
        ASSERT_TRUE(announcer.SpeakTime(c.hour, c.minute, VoiceSettings{}, [&] { done = true; }));
        // This has to be an ASSERT, since sequences[0] is read next and would be out of range if
        // nothing had been queued.
        ASSERT_EQ(sound.sequences.size(), 1u);
        EXPECT_EQ(names(sound.sequences[0]), c.clips) << c.hour << ":" << c.minute;
        EXPECT_FALSE(done); // the tick goes on only once the sound layer says it has played out
        sound.finishSequences();
        EXPECT_TRUE(done);
        EXPECT_TRUE(sound.calls.empty()); // one sequence, no separate sndPlaySound calls
    }
}

TEST(AnnouncerTest, ClipNamesAreAskedForAsTheProgramSpellsThem)
{
    FakeSound sound;
    FakeClips clips;
    Announcer announcer(sound, clips);
    announcer.announcement(3, 0, {});
    announcer.announcement(3, 7, {});
    // The comparison is exact, so the mixed case of the o'clock and zero names counts. The first
    // two names come from 3:00, the other three from 3:07.
    EXPECT_EQ(clips.asked,
              (Names{"WAVEFILE_3", "Wavefile_oclock", "WAVEFILE_3", "WaveFile_0", "WAVEFILE_7"}));
}

TEST(AnnouncerTest, VoiceAndWaveCombinations)
{
    const Names voice = {"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"};
    const struct
    {
        bool playVoice, playWave;
        int beforeAfter;
        Names sounds; // empty: nothing is played and SpeakTime says so
    } cases[] = {
        {true, false, 1, voice},
        {true, true, 1, {"file:/w/chime.wav", "WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"}},
        {true, true, 2, {"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5", "file:/w/chime.wav"}},
        {true, true, 0, voice}, // neither before nor after: no wave
        {true, true, 3, voice},
        {false, true, 1, {"file:/w/chime.wav"}}, // a chime alone
        {false, true, 2, {"file:/w/chime.wav"}},
        {false, false, 1, {}},
        {false, true, 0, {}},
    };
    for (const auto &c : cases) {
        FakeSound sound;
        FakeClips clips;
        Announcer announcer(sound, clips);
        // The last field places the wave: 1 puts it before the voice and 2 after it. With any
        // other value tried here the wave is left out, so a wave alone with 0 plays nothing.
        VoiceSettings settings{c.playVoice, c.playWave, "/w/chime.wav", c.beforeAfter};
        bool done = false;
        const bool spoke = announcer.SpeakTime(7, 5, settings, [&] { done = true; });
        const auto what = ::testing::Message() << c.playVoice << c.playWave << c.beforeAfter;
        EXPECT_EQ(spoke, !c.sounds.empty()) << what;
        if (c.sounds.empty()) {
            EXPECT_TRUE(sound.sequences.empty()) << what;
            // Finishing when nothing was queued shows that a refused SpeakTime neither calls the
            // callback nor leaves it behind to fire later.
            sound.finishSequences();
            EXPECT_FALSE(done) << what;
            continue;
        }
        ASSERT_EQ(sound.sequences.size(), 1u) << what;
        EXPECT_EQ(names(sound.sequences[0]), c.sounds) << what;
        // Passes when exactly one side is true: with the voice on some clip must have been asked
        // for, with it off none may be. For a chime alone, empty is true and playVoice is false.
        EXPECT_TRUE(clips.asked.empty() != c.playVoice) << what;
    }
}

TEST(AnnouncerTest, MissingClipIsSkippedAndTheSequenceGoesOn)
{
    FakeSound sound;
    FakeClips clips;
    // 7:45 needs 7, 40 and 5, so this takes out the middle word and shows that the one after it is
    // still queued.
    clips.clips.erase("WAVEFILE_40");
    Announcer announcer(sound, clips);
    VoiceSettings settings{true, true, "/no/such.wav", 2};
    ASSERT_TRUE(announcer.SpeakTime(7, 45, settings, {}));
    EXPECT_EQ(names(sound.sequences[0]), (Names{"WAVEFILE_7", "WAVEFILE_5", "file:/no/such.wav"}));

    // No clips at all and no wave: nothing to play.
    FakeClips none;
    none.clips.clear();
    Announcer silent(sound, none);
    EXPECT_FALSE(silent.SpeakTime(7, 45, VoiceSettings{}, {}));
    // Both announcers share this sound, so the one sequence is from the first call and the silent
    // one added none.
    EXPECT_EQ(sound.sequences.size(), 1u);
}
