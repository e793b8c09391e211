// The application object with fakes: settings written at the next save point, the start-up steps,
// alarms across sleeps and clock changes, the DOS line's close, and quiet hours through a night of
// minutes.
#include "core/application/Application.h"
#include "tests/support/FakeSpeechService.h"
#include "platform/SystemClock.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeView.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// One daily alarm record, in the file's layout.
TAlarmRec dailyAlarm(const char *text, int hour, int minute)
{
    TAlarmRec rec;
    rec.Kind = Daily;
    rec.Active = 1;
    rec.Text.assign(text);
    rec.WaveFile.assign("NONE");
    rec.StartTime = encodeTime(hour, minute);
    rec.StopTime = encodeTime(23, 0);
    return rec;
}

class ApplicationTest : public ::testing::Test
{
protected:
    // Starts the application at a time, with the alarms given written to its alarm file.
    void start(TDateTime now, const std::vector<TAlarmRec> &alarms = {})
    {
        AlarmTable table;
        table.LoadAlarmTable(folder.file("Alarm.REc"));
        for (const TAlarmRec &rec : alarms)
            table.InsertInOrder(rec);
        table.SaveAlarmTable(folder.file("Alarm.REc"));
        fakes.clock.set(now);
        app = std::make_unique<Application>(folder.path(), fakes.services());
        app->setWindows(&windows);
        app->FormCreate(view);
    }
    // One tick at a moment of the clock.
    void tickAt(TDateTime now)
    {
        fakes.clock.set(now);
        app->tick().Timer1Timer();
        fakes.sound.finishSequences();
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto &m : windows.messages)
            texts.push_back(m.first);
        return texts;
    }

    TempFolder folder;
    FakeServices fakes;
    FakeWindows windows;
    FakeView view;
    std::unique_ptr<Application> app;
};

TDateTime on(int day, int hour, int minute, int second = 0)
{
    return encodeDateTime(2024, 5, day, hour, minute, second, 5); // 6 May 2024 is a Monday
}

} // namespace

TEST_F(ApplicationTest, ASettingChangedThroughItIsWrittenAtTheNextSavePoint)
{
    folder.write("Horavox.ini", "[Voice]\nHowOften=15\n[Other program]\nkey=kept\n");
    start(on(6, 9, 0));
    EXPECT_EQ(app->settings().HowOften, 15);
    app->setSetting(&TClockSettings::HowOften, std::int16_t{30}, SettingsKey::HowOften);
    // Meanwhile somebody adds a section by hand: the save point keeps it.
    std::string text = folder.read("Horavox.ini");
    folder.write("Horavox.ini", text + "[Added by hand]\nnote=hello\n");
    ASSERT_TRUE(app->SaveSettings(Application::Report::StandardError));
    const std::string saved = folder.read("Horavox.ini");
    EXPECT_NE(saved.find("HowOften=30"), std::string::npos);
    EXPECT_NE(saved.find("[Other program]\nkey=kept"), std::string::npos);
    EXPECT_NE(saved.find("[Added by hand]\nnote=hello"), std::string::npos);
}

TEST_F(ApplicationTest, CreationStepsRunInOrderThroughTheView)
{
    folder.write("Horavox.ini", "[Display]\nDigital=False\nSpeedBar=False\n[Options]\nStay On Top=True\n");
    start(on(6, 9, 0));
    EXPECT_EQ(view.log, (std::vector<std::string>{"analog", "hide speed bar", "apply creation", "on top",
                                                  "restore placement"}));
    EXPECT_TRUE(app->tick().AlarmInitPending);
    EXPECT_TRUE(app->startupNotices().empty());
}

TEST_F(ApplicationTest, ASettingsFileThatCannotBeReadIsSaidOnceAndTheAlarmsStillRun)
{
    std::filesystem::create_directory(folder.file("Horavox.ini"));
    start(on(6, 6, 59, 30), {dailyAlarm("Wake up", 7, 0)});
    ASSERT_EQ(app->startupNotices().size(), 1u);
    EXPECT_NE(app->startupNotices()[0].find("Is a directory"), std::string::npos);
    tickAt(on(6, 6, 59, 30));
    tickAt(on(6, 7, 0, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{"Wake up"});
    // The save point writes the alarms and says nothing more about the settings file.
    const ClockState::SaveErrors errors = app->savePoint(Application::Report::StandardError);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("Horavox.ini")));
}

TEST_F(ApplicationTest, AnAlarmFileThatCouldNotBeReadIsNamedAtEverySavePoint)
{
    std::filesystem::create_directory(folder.file("Alarm.REc"));
    fakes.clock.set(on(6, 9, 0));
    app = std::make_unique<Application>(folder.path(), fakes.services());
    app->FormCreate(view);
    EXPECT_NE(app->creationError().find("Alarm.REc could not be read"), std::string::npos);
    for (int i = 0; i < 2; ++i) {
        const ClockState::SaveErrors errors = app->savePoint(Application::Report::StandardError);
        EXPECT_NE(errors.alarms.find("was not written"), std::string::npos);
        EXPECT_NE(errors.alarms.find("Is a directory"), std::string::npos);
    }
}

// A second copy's request is spoken at once, not at the next tick, which with nothing shown each second
// is the next whole minute.
TEST_F(ApplicationTest, ASecondCopyIsAnsweredAtOnce)
{
    folder.write("Horavox.ini", "[Voice]\nHowOften=60\n[Options]\nShow Sec=False\nTitle Bar Clock=False\n"
                                "Title Bar Res=False\n");
    start(on(6, 9, 10, 5));
    tickAt(on(6, 9, 10, 5));
    EXPECT_FALSE(app->needsEverySecond());
    const std::size_t before = fakes.sound.sequences.size();
    fakes.clock.set(on(6, 9, 10, 20));
    app->announceRequest();
    EXPECT_EQ(fakes.sound.sequences.size(), before + 1);
}

// Once-only alarms passed over in a sleep are named in one box, with their time and date.
TEST_F(ApplicationTest, OnceOnlyAlarmsPassedOverInASleepAreNamedInOneBox)
{
    TAlarmRec dentist = dailyAlarm("Dentist", 9, 0);
    dentist.Kind = Once;
    dentist.OnceDate = encodeDate(2024, 5, 6);
    TAlarmRec call = dentist;
    call.Text.assign("Call back");
    call.StartTime = encodeTime(10, 15);
    start(on(6, 8, 0), {dentist, call});
    app->showStartupNotices();
    tickAt(on(6, 8, 0));
    tickAt(on(6, 12, 0, 2));
    tickAt(on(6, 12, 1));
    EXPECT_EQ(windows.errors, std::vector<std::string>{"These once-only alarms came while the computer slept "
                                                       "and did not run:\n9:00 AM  05/06/24  Dentist\n"
                                                       "10:15 AM  05/06/24  Call back"});
    EXPECT_TRUE(messages().empty());
}

// A disk without room: a failed alarm write holds the close up only when it loses a change of the alarms;
// the runs' bookkeeping is written after the runs and its failure loses nothing the user made.
TEST_F(ApplicationTest, AFailedAlarmWriteHoldsUpOnlyWhenAlarmsChanged)
{
    start(on(6, 8, 59, 30), {dailyAlarm("Wake up", 9, 0)});
    const std::string stored = folder.read("Alarm.REc");
    const FileSizeLimit full(4096);
    tickAt(on(6, 8, 59, 30));
    tickAt(on(6, 9, 0, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{"Wake up"});
    ClockState::SaveErrors errors = app->savePoint(Application::Report::StandardError);
    EXPECT_NE(errors.alarms.find("File too large"), std::string::npos);
    EXPECT_FALSE(errors.alarmWriteFailed);

    app->alarmTable()[1].Text.assign("Wake up, edited");
    errors = app->savePoint(Application::Report::StandardError);
    EXPECT_TRUE(errors.alarmWriteFailed);
    EXPECT_EQ(folder.read("Alarm.REc"), stored);
}

// The lid closed at 5:00 and opened hours later at the same minute of the hour: the minute of the
// resume is checked, and a daily alarm of that minute runs at once.
TEST_F(ApplicationTest, AfterASleepOfWholeHoursTheResumeMinuteIsChecked)
{
    struct Case
    {
        int hours;
        std::vector<std::string> expected; // the resume minute's alarm; a late run after a short gap
    };
    const Case cases[] = {
        {1, {"In the gap", "At resume"}},
        {2, {"At resume"}},
        {8, {"At resume"}},
        {24, {"At resume"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hours);
        const TDateTime asleep = on(6, 5, 0, 10);
        const TDateTime resume = asleep + c.hours / 24.0 + 20.0 / 86400.0; // hh:00:30
        const TimeParts rt = decodeTime(resume);
        windows.messages.clear();
        start(asleep, {dailyAlarm("At resume", rt.hour, 0), dailyAlarm("In the gap", 5, 30)});
        tickAt(asleep); // after 24 hours the resume minute's alarm also runs here, a day earlier
        windows.messages.clear();
        tickAt(resume);
        EXPECT_EQ(messages(), c.expected);
        // Nothing was moved on unrun: the alarm in the gap is due again at its next minute.
        TAlarmRec &gap =
            app->alarmTable()[2].Text == "In the gap" ? app->alarmTable()[2] : app->alarmTable()[1];
        EXPECT_GT(minuteNumber(gap.NextRun), minuteNumber(resume));
        app.reset();
        std::filesystem::remove(folder.file("Alarm.REc"));
    }
}

TEST_F(ApplicationTest, AnAlarmOfTheStartingMinuteRunsAtTheFirstTick)
{
    // Started at 10:25:58, window up at 10:26:02.
    start(on(6, 10, 25, 58), {dailyAlarm("Tea", 10, 26)});
    tickAt(on(6, 10, 26, 2));
    EXPECT_EQ(messages(), std::vector<std::string>{"Tea"});
}

TEST_F(ApplicationTest, AOnceOnlyAlarmRunsOnceWhateverChecksItsMinuteAgain)
{
    TAlarmRec once = dailyAlarm("Dentist", 12, 5);
    once.Kind = Once;
    once.OnceDate = encodeDate(2024, 5, 6);
    start(on(6, 12, 0), {once});
    for (int m = 0; m <= 40; ++m)
        tickAt(on(6, 12, m));
    EXPECT_EQ(messages(), std::vector<std::string>{"Dentist"});
    // A second copy asks for an announcement in the alarm's minute... after the clock is set back 41
    // minutes, so 12:05 comes round again.
    for (int m = 0; m <= 10; ++m) {
        tickAt(on(6, 11, 59) + m / 1440.0);
        if (m == 6) {
            app->announceRequest();
            tickAt(on(6, 12, 5, 30));
        }
    }
    EXPECT_EQ(messages(), std::vector<std::string>{"Dentist"});
}

// The repeated hour of the night daylight saving ends, in a real zone: 1:40 EDT and 1:40 EST are the
// same time of day, and a once-only alarm at 1:40 runs at the first of them only.
TEST_F(ApplicationTest, AOnceOnlyAlarmRunsOnceInTheRepeatedHour)
{
    const char *savedTz = std::getenv("TZ");
    const std::string oldTz = savedTz ? savedTz : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    TAlarmRec once = dailyAlarm("Night shift", 1, 40);
    once.Kind = Once;
    once.OnceDate = encodeDate(1996, 10, 27);
    // 27 Oct 1996 0:30 EDT is 04:30 UTC; the clocks go back at 2:00 EDT (06:00 UTC).
    const time_t first = 846390600;
    start(SystemClock::localTime(first, 5), {once});
    int runs = 0;
    for (time_t t = first; t <= first + 3 * 3600; t += 60) {
        tickAt(SystemClock::localTime(t, 5));
        runs = static_cast<int>(windows.messages.size());
    }
    EXPECT_EQ(runs, 1);
    if (savedTz)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ApplicationTest, ADosLineRunsItsProgramOnlyOnceTheCloseWentThrough)
{
    fakes.launcher.files.insert(folder.file("run.sh"));
    const std::string line = "DOS " + folder.file("run.sh") + " FULL";
    // A DOS line whose program names no file does not close the clock at all.
    start(on(6, 8, 59), {dailyAlarm(line.c_str(), 9, 0), dailyAlarm("DOS nosuchprogram", 8, 59)});
    tickAt(on(6, 8, 59));
    EXPECT_EQ(view.closeRequests, 0);
    tickAt(on(6, 9, 0));
    EXPECT_EQ(view.closeRequests, 1);
    EXPECT_TRUE(fakes.restart.runs.empty());
    // The save failed and the window stays open: the program never runs.
    app->closing().refused();
    app->closing().accepted();
    EXPECT_TRUE(fakes.restart.runs.empty());

    tickAt(on(7, 8, 58));
    tickAt(on(7, 9, 0));
    EXPECT_EQ(view.closeRequests, 2);
    app->closing().accepted();
    ASSERT_EQ(fakes.restart.runs.size(), 1u);
    EXPECT_EQ(fakes.restart.runs[0].first, folder.file("run.sh"));
    EXPECT_EQ(fakes.restart.runs[0].second, "FULL");
}

TEST_F(ApplicationTest, TheHotKeySpeaksTheTimeAtOnce)
{
    start(on(6, 7, 5, 20));
    tickAt(on(6, 7, 5, 20));
    ASSERT_EQ(fakes.macros.macros.size(), 1u);
    EXPECT_EQ(fakes.macros.macros[0].key, 852);
    EXPECT_EQ(fakes.macros.macros[0].name, "Announce Time");
    const std::size_t before = fakes.sound.sequences.size();
    EXPECT_EQ(fakes.macros.press(852), 1);
    EXPECT_EQ(fakes.sound.sequences.size(), before + 1); // seven, oh, five
    EXPECT_EQ(fakes.sound.sequences.back().size(), 3u);
}

TEST_F(ApplicationTest, AHotKeyAnotherProgramHoldsIsSaidAndTheAlarmsStillLoad)
{
    fakes.macros.installResult[852] = MacroInstall::kHeldByOtherProgram;
    start(on(6, 6, 59, 30), {dailyAlarm("Wake up", 7, 0)});
    ASSERT_EQ(app->startupNotices().size(), 1u);
    EXPECT_NE(app->startupNotices()[0].find("Another program holds"), std::string::npos);
    EXPECT_TRUE(app->creationError().empty());
    tickAt(on(6, 6, 59, 30));
    tickAt(on(6, 7, 0, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{"Wake up"});
}

TEST_F(ApplicationTest, AHookThatCannotBeInstalledIsSaidAndCreationGoesOn)
{
    fakes.macros.refuseHook = true;
    start(on(6, 6, 59, 30), {dailyAlarm("Wake up", 7, 0)});
    ASSERT_EQ(app->startupNotices().size(), 1u);
    EXPECT_TRUE(app->tick().AlarmInitPending);
    EXPECT_EQ(app->alarmTable().usedCount(), 1);
}

namespace {

// Quiet hours: a night of minutes with the time announced every minute, the hot key in the middle of
// it, an alarm that still rings, and the new keys read, said and written back.
class QuietHoursTickTest : public ApplicationTest
{
protected:
    void start(TDateTime now, const std::string &ini, const std::vector<TAlarmRec> &alarms = {})
    {
        folder.write("Horavox.ini", ini);
        ApplicationTest::start(now, alarms);
        app->showStartupNotices();
    }
    // One tick; returns whether it spoke (through the clips or the service).
    bool spokeAt(TDateTime now)
    {
        const std::size_t played = fakes.sound.sequences.size(), said = speech.said.size();
        fakes.clock.set(now);
        app->tick().Timer1Timer();
        speech.finishSpeaking();
        fakes.sound.finishSequences();
        return fakes.sound.sequences.size() != played || speech.said.size() != said;
    }

    FakeSpeechService speech;
};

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
    spokeAt(on(6, 21, 58, 31));

    std::vector<int> spoken; // minutes of the day that spoke
    for (int m = 21 * 60 + 59; m <= 24 * 60 + 7 * 60 + 1; ++m) {
        const int day = 6 + m / 1440, minute = m % 1440;
        if (spokeAt(on(day, minute / 60, minute % 60, 1)))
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
    EXPECT_FALSE(spokeAt(on(6, 23, 15, 1)));
    fakes.clock.set(on(6, 23, 15, 2));
    app->announceRequest(); // spoken at once
    ASSERT_EQ(speech.said.size(), 1u);
    EXPECT_EQ(speech.said[0].text, "vingt-trois heures quinze");
    EXPECT_EQ(speech.said[0].language, "fr");
    speech.finishSpeaking();
    EXPECT_TRUE(spokeAt(on(7, 6, 0, 1)));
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
