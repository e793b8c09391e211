// The announcer through the desktop's speech service: the words handed over, the user's wave around
// them, and the clips taking over, said once, when the service cannot be reached.
#include "tests/support/FakeSound.h"
#include "tests/support/FakeSpeechService.h"
#include "tests/voice/VoiceTestClips.h"
#include "voice/Announcer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

class AnnouncerSpeechTest : public ::testing::Test
{
protected:
    AnnouncerSpeechTest()
    {
        announcer.setSpeechService(&service);
        announcer.setProblemHandler([this](const std::string &text) { problems.push_back(text); });
    }
    bool speak(int hour, int minute, const VoiceSettings &settings = {})
    {
        return announcer.speakTimeOfDay(hour, minute, settings, german, [this] { ++done; });
    }

    FakeSound sound;
    FakeClips clips;
    FakeSpeechService service;
    Announcer announcer{sound, clips};
    SpeechSettings german{SpeechKind::Desktop, "de_DE", "Anna"};
    std::vector<std::string> problems;
    int done = 0;
};

} // namespace

TEST_F(AnnouncerSpeechTest, TheWaveBeforeThenTheWordsThenTheWaveAfterEachWaitingForTheLast)
{
    for (const int when : {1, 2}) {
        SCOPED_TRACE(when);
        sound.sequences.clear();
        service.said.clear();
        done = 0;
        const VoiceSettings settings{true, true, "/w/gong.wav", when};
        ASSERT_TRUE(speak(19, 5, settings));
        if (when == 1) {
            // The service is not asked before the wave has been played out.
            ASSERT_EQ(sound.sequences.size(), 1u);
            EXPECT_EQ(names(sound.sequences[0]), Names{"file:/w/gong.wav"});
            EXPECT_TRUE(service.said.empty());
            sound.finishSequences();
        }
        ASSERT_EQ(service.said.size(), 1u);
        EXPECT_EQ(service.said[0].text, "neunzehn Uhr fünf");
        EXPECT_EQ(service.said[0].language, "de_DE");
        EXPECT_EQ(service.said[0].voice, "Anna");
        EXPECT_EQ(sound.sequences.size(), when == 1 ? 1u : 0u);
        EXPECT_EQ(done, 0); // the announcement lasts until the service's end-of-speech notice
        service.finishSpeaking();
        if (when == 2) {
            ASSERT_EQ(sound.sequences.size(), 1u);
            EXPECT_EQ(names(sound.sequences[0]), Names{"file:/w/gong.wav"});
            EXPECT_EQ(done, 0);
            sound.finishSequences();
        }
        EXPECT_EQ(done, 1);
    }
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(clips.asked.empty());
}

TEST_F(AnnouncerSpeechTest, AServiceThatCannotBeReachedIsSaidOnceAndTheClipsSpeakEachTime)
{
    const VoiceSettings withChime{true, true, "/w/gong.wav", 2};
    service.failure = "no speech-dispatcher";
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(speak(19, 5, withChime));
        ASSERT_FALSE(sound.sequences.empty());
        EXPECT_EQ(names(sound.sequences.back()),
                  (Names{"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5", "file:/w/gong.wav"}));
        sound.finishSequences();
        EXPECT_EQ(done, round + 1);
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no speech-dispatcher"), std::string::npos);
    EXPECT_NE(problems[0].find("recorded voice"), std::string::npos);

    // It is tried at every announcement: back, it speaks; gone again after that, it is said again.
    service.failure.clear();
    sound.sequences.clear();
    ASSERT_TRUE(speak(7, 30));
    ASSERT_EQ(service.said.size(), 1u);
    EXPECT_TRUE(sound.sequences.empty());
    service.finishSpeaking();
    service.failure = "gone";
    ASSERT_TRUE(speak(7, 31));
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(AnnouncerSpeechTest, AServiceThatTakesTheTextAndThenFailsLeavesItToTheClips)
{
    // A service that hangs, or goes away between taking the text and saying it.
    service.laterFailure = "does not answer";
    ASSERT_TRUE(speak(7, 5, VoiceSettings{true, true, "/w/gong.wav", 1}));
    sound.finishSequences(); // the wave before
    EXPECT_TRUE(sound.sequences.size() == 1 && problems.empty());
    service.finishSpeaking();
    ASSERT_EQ(sound.sequences.size(), 2u);
    EXPECT_EQ(names(sound.sequences[1]), (Names{"WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("does not answer"), std::string::npos);
    sound.finishSequences();
    EXPECT_EQ(done, 1);
}

TEST_F(AnnouncerSpeechTest, TheClipsChoiceAndAChimeWithoutVoiceNeverAskTheService)
{
    SpeechSettings clipsChoice = german;
    clipsChoice.Speech = SpeechKind::Clips;
    ASSERT_TRUE(announcer.speakTimeOfDay(0, 0, VoiceSettings{}, clipsChoice, {}));
    EXPECT_EQ(names(sound.sequences.back()), (Names{"WAVEFILE_12", "WAVEFILE_OCLOCK"}));
    ASSERT_TRUE(speak(13, 0, VoiceSettings{false, true, "/w/gong.wav", 1}));
    EXPECT_EQ(names(sound.sequences.back()), Names{"file:/w/gong.wav"});
    EXPECT_FALSE(speak(13, 0, VoiceSettings{false, false, "", 1}));
    EXPECT_TRUE(service.said.empty());
}

TEST_F(AnnouncerSpeechTest, ALanguageOutsideTheTableGetsTheLocalesShortTime)
{
    EXPECT_EQ(announcer.spokenText("sv_SE", 19, 5), "19:05"); // no locale format given
    announcer.setShortTimeFormat([](const std::string &language, int hour, int minute) {
        return language + " " + std::to_string(hour) + "." + std::to_string(minute);
    });
    EXPECT_EQ(announcer.spokenText("sv_SE", 19, 5), "sv_SE 19.5");
    EXPECT_EQ(announcer.spokenText("en_US", 19, 5), "seven oh five");
}
