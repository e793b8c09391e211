// Quiet hours through the real application object on a fake clock: a night of minutes with the time
// announced every minute, the hot key in the middle of it, an alarm that still rings, and the new
// keys read, said and written back.
#include "app/application/Application.h"
#include "platform/FakeSpeechService.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeView.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class QuietHoursTickTest : public ::testing::Test
{
protected:
    void start(TDateTime now, const std::string &ini, const std::vector<TAlarmRec> &alarms = {})
    {
        folder.write("Horavox.ini", ini);
        AlarmTable table;
        table.LoadAlarmTable(folder.file("Alarm.REc"));
        for (const TAlarmRec &rec : alarms)
            table.InsertInOrder(rec);
        table.SaveAlarmTable(folder.file("Alarm.REc"));
        fakes.clock.set(now);
        app = std::make_unique<Application>(folder.path(), fakes.services());
        app->setWindows(&windows);
        app->FormCreate(view);
        app->showStartupNotices();
    }
    // One tick; returns whether it spoke (through the clips or the service).
    bool tickAt(TDateTime now)
    {
        const std::size_t played = fakes.sound.sequences.size(), said = speech.said.size();
        fakes.clock.set(now);
        app->tick().Timer1Timer();
        speech.finishSpeaking();
        fakes.sound.finishSequences();
        return fakes.sound.sequences.size() != played || speech.said.size() != said;
    }

    TempFolder folder;
    FakeServices fakes;
    FakeSpeechService speech;
    FakeWindows windows;
    FakeView view;
    std::unique_ptr<Application> app;
};

TDateTime on(int day, int hour, int minute, int second = 0)
{
    return encodeDateTime(2024, 5, day, hour, minute, second, 5);
}

} // namespace

TEST_F(QuietHoursTickTest, TheNightIsQuietButTheHotKeyAndAnAlarmAreNot)
{
    TAlarmRec wake;
    wake.Kind = Daily;
    wake.Active = 1;
    wake.Text.assign("Night shift");
    wake.WaveFile.assign("NONE");
    wake.StartTime = encodeTime(2, 0);
    wake.StopTime = encodeTime(23, 0);
    start(on(6, 21, 58, 30), "[Voice]\nHowOften=1\n[Quiet Hours]\nQuiet=True\n", {wake});
    tickAt(on(6, 21, 58, 31));

    std::vector<int> spoken; // minutes of the day that spoke
    for (int m = 21 * 60 + 59; m <= 24 * 60 + 7 * 60 + 1; ++m) {
        const int day = 6 + m / 1440, minute = m % 1440;
        if (tickAt(on(day, minute / 60, minute % 60, 1)))
            spoken.push_back(minute);
        if (minute == 23 * 60 + 30) {
            // The hot key, half-way through the quiet half hour.
            EXPECT_EQ(fakes.macros.press(852), 1);
            speech.finishSpeaking();
            fakes.sound.finishSequences();
            EXPECT_EQ(fakes.sound.sequences.back().size(), 2u); // eleven, thirty
        }
    }
    EXPECT_EQ(spoken, (std::vector<int>{21 * 60 + 59, 7 * 60, 7 * 60 + 1}));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].first, "Night shift");
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(QuietHoursTickTest, ASecondCopyStillSpeaksInTheQuietHoursAndThroughTheService)
{
    start(on(6, 23, 10, 30), "[Voice]\nHowOften=5\nSpeech=Desktop\nSpeech Language=fr\n[Quiet "
                             "Hours]\nQuiet=True\nFrom=23:00\nTo=6:00\n");
    app->setSpeechService(&speech);
    EXPECT_FALSE(tickAt(on(6, 23, 15, 1)));
    app->announceRequest();
    EXPECT_TRUE(tickAt(on(6, 23, 15, 2)));
    ASSERT_EQ(speech.said.size(), 1u);
    EXPECT_EQ(speech.said[0].text, "vingt-trois heures quinze");
    EXPECT_EQ(speech.said[0].language, "fr");
    EXPECT_TRUE(tickAt(on(7, 6, 0, 1)));
}

TEST_F(QuietHoursTickTest, BadTimesKeepTheirDefaultsAreSaidOnceAndTheKeysAreWrittenBack)
{
    start(on(6, 12, 0),
          "[Voice]\nSpeech=Loud\nSpeech Language=de\n[quiet hours]\nquiet=True\nFrom=25:00\nTo=noon\n");
    EXPECT_EQ(app->speech().Speech, SpeechKind::Clips);
    EXPECT_EQ(app->speech().Language, "de");
    EXPECT_EQ(app->quietHours(), (QuietHours{true, 22 * 60, 7 * 60}));
    ASSERT_EQ(windows.errors.size(), 3u);
    EXPECT_NE(windows.errors[0].find("Speech=Loud"), std::string::npos);
    EXPECT_NE(windows.errors[1].find("From=25:00"), std::string::npos);
    EXPECT_NE(windows.errors[1].find("22:00"), std::string::npos);
    EXPECT_NE(windows.errors[2].find("To=noon"), std::string::npos);

    app->applyVoiceChoice(SpeechSettings{SpeechKind::Desktop, "", "Anna"},
                          QuietHours{false, 21 * 60 + 30, 6 * 60});
    ASSERT_TRUE(app->SaveSettings(Application::Report::Box));
    const std::string saved = folder.read("Horavox.ini");
    for (const char *line : {"Speech=Desktop", "Speech Language=\n", "Speech Voice=Anna", "Quiet=False",
                             "From=21:30", "To=06:00"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    EXPECT_EQ(windows.errors.size(), 3u); // nothing said again
}
