// The fire and stop actions of each kind of alarm text, with fakes for everything outside.
#include "AlarmFixture.h"

using Strings = std::vector<std::string>;

using AlarmActionsTest = AlarmFixture;

TEST_F(AlarmActionsTest, ProgramStartsAfterTheSoundAndClosesAtTheStop)
{
    TAlarmRec rec = alarm("/opt/apps/editor /home/u/notes.txt", "/home/u/sounds/bell.wav");
    actions.fireActions(rec);
    EXPECT_EQ(played(), Strings{"/home/u/sounds/bell.wav"});
    EXPECT_EQ(sound.calls[0].flags, unsigned(Sound::SND_ASYNC));
    ASSERT_EQ(launcher.commandLines, Strings{"/opt/apps/editor /home/u/notes.txt"});
    EXPECT_EQ(launcher.started[0].showCmd, Launcher::SW_SHOWNORMAL);
    EXPECT_EQ(+rec.Instance, 32);
    EXPECT_TRUE(desktop.minimized.empty());

    actions.stopActions(rec);
    EXPECT_EQ(actions.StopInstance, 32);
    EXPECT_EQ(desktop.closed, std::vector<int>{1032});
    EXPECT_EQ(sound.calls.size(), 1u); // a file alarm's stop plays nothing
}

TEST_F(AlarmActionsTest, RunMinimizedStartsMinimizedAndNotActivated)
{
    TAlarmRec rec = alarm("/opt/apps/editor");
    rec.RunMinimized = 1;
    actions.fireActions(rec);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].showCmd, Launcher::SW_SHOWMINNOACTIVE);
    EXPECT_EQ(desktop.minimized, std::vector<int>{1032});
}

// What is taken for a program is what is started: quotes group a name with blanks, and a quote inside a
// name is a character of it.
TEST_F(AlarmActionsTest, ProgramNamesWithQuotesOrBlanksAreReadAsTheyAreStarted)
{
    launcher.files = {"/home/u/bin/q'uo\"te/prog", "/home/u/bin/sp ace/prog"};
    const std::pair<const char *, Strings> cases[] = {
        {"~/bin/q'uo\"te/prog arg", {"/home/u/bin/q'uo\"te/prog", "arg"}},
        {"\"~/bin/sp ace/prog\" arg 'two words'", {"/home/u/bin/sp ace/prog", "arg", "two words"}},
        {"\"~/bin/sp ace/prog\"", {"/home/u/bin/sp ace/prog"}},
    };
    for (const auto &[text, argv] : cases) {
        launcher.started.clear();
        TAlarmRec rec = alarm(text);
        actions.fireActions(rec);
        ASSERT_EQ(launcher.started.size(), 1u) << text;
        // The fake keeps the words; the real launcher puts the resolved path first.
        Strings got = launcher.started[0].argv;
        got[0] = *launcher.findFile(got[0]);
        EXPECT_EQ(got, argv) << text;
    }
    EXPECT_TRUE(host.messages.empty());

    TAlarmRec dos = alarm("DOS \"~/bin/sp ace/prog\" FULL now");
    actions.fireActions(dos);
    ASSERT_EQ(host.dosLines.size(), 1u);
    EXPECT_EQ(host.dosLines[0], std::make_pair(std::string("~/bin/sp ace/prog"), std::string("FULL now")));
}

TEST_F(AlarmActionsTest, FileNamedOnlyByTheWholeTextStartsAsOneWord)
{
    TAlarmRec rec = alarm("~/My Notes.txt");
    actions.fireActions(rec);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_TRUE(launcher.commandLines.empty());
    EXPECT_EQ(launcher.started[0].argv, Strings{"/home/u/My Notes.txt"});
}

TEST_F(AlarmActionsTest, FailedStartKeepsTheCodeSaysWhyOnceAndClosesNothing)
{
    launcher.failWith = Launcher::AccessDenied;
    TAlarmRec rec = alarm("/opt/apps/editor");
    rec.RunMinimized = 1;
    actions.fireActions(rec);
    EXPECT_EQ(+rec.Instance, Launcher::AccessDenied);
    EXPECT_EQ(host.errors, Strings{"The alarm's program /opt/apps/editor could not be started: permission "
                                   "denied (error 5)."});
    EXPECT_TRUE(desktop.minimized.empty());
    actions.stopActions(rec);
    EXPECT_TRUE(desktop.closed.empty());
}

TEST_F(AlarmActionsTest, InstanceFromAnEarlierRunOrAnEndedProgramClosesNothing)
{
    TAlarmRec stored = alarm("/opt/apps/editor");
    stored.Instance = 40; // read from the alarm file
    actions.adoptStoredSlot(stored);
    EXPECT_TRUE(launcher.reserved.contains(40));
    actions.stopActions(stored);
    EXPECT_EQ(actions.StopInstance, 40);
    EXPECT_TRUE(desktop.closed.empty());

    TAlarmRec rec = alarm("/opt/apps/editor");
    actions.fireActions(rec);
    launcher.end(rec.Instance);
    actions.stopActions(rec);
    EXPECT_TRUE(desktop.closed.empty());
}

TEST_F(AlarmActionsTest, WaveFileIsPlayedNotStarted)
{
    TAlarmRec rec = alarm("/home/u/sounds/bell.wav", "/home/u/sounds/other.wav");
    actions.fireActions(rec);
    EXPECT_EQ(played(), Strings{"/home/u/sounds/bell.wav"});
    EXPECT_EQ(sound.calls[0].flags, unsigned(Sound::SND_ASYNC));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(+rec.Instance, 0);
    actions.stopActions(rec);
    EXPECT_TRUE(desktop.closed.empty());
}

TEST_F(AlarmActionsTest, ProgramWithAWaveArgumentGoesWholeToTheSoundPlayer)
{
    // No file has the whole name, so the sound device plays its default sound.
    TAlarmRec rec = alarm("/opt/apps/mixer /home/u/songs/tune.wav");
    actions.fireActions(rec);
    EXPECT_EQ(played(), Strings{"/opt/apps/mixer /home/u/songs/tune.wav"});
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(AlarmActionsTest, CmdLineChangesTheVoiceSettingsAndTheStopSwitchesOff)
{
    TAlarmRec rec = alarm("CMD 15MIN PLAYVOICE AFTER", "/home/u/sounds/bell.wav");
    actions.fireActions(rec);
    EXPECT_EQ(settings.HowOften, 15);
    EXPECT_TRUE(settings.PlayVoice);
    EXPECT_EQ(settings.BeforeAfter, 2);
    EXPECT_FALSE(settings.PlayWave);
    EXPECT_EQ(changed,
              (std::vector{SettingsKey::HowOften, SettingsKey::PlayVoice, SettingsKey::BeforeAfter}));
    EXPECT_EQ(played(), Strings{"/home/u/sounds/bell.wav"});

    changed.clear();
    actions.stopActions(rec);
    EXPECT_FALSE(settings.PlayVoice);
    EXPECT_EQ(settings.HowOften, 15);
    EXPECT_EQ(settings.BeforeAfter, 2);
    EXPECT_EQ(changed, std::vector{SettingsKey::PlayVoice});
    EXPECT_EQ(sound.calls.size(), 2u);
}

TEST_F(AlarmActionsTest, CmdLineRules)
{
    struct Case
    {
        const char *text;
        int howOften;
        int beforeAfter;
        bool playWave;
    };
    const Case cases[] = {
        {"CMD AFTER BEFORE", 30, 2, false}, // AFTER wins whatever the order
        {"CMD PLAYWAVE", 30, 1, true},      // no MIN word: the interval stays
        {"cmd 15min", 15, 1, false},        // never read as 5MIN
        {"CMD 5MIN 60MIN", 60, 1, false},   // the first in the order 60, 30, 15, 10, 5, 1
        {"CMD 1MIN BEFORE", 1, 1, false},   {"CMD 10MIN", 10, 1, false}, {"cm", 30, 1, false},
    };
    for (const Case &c : cases) {
        settings.HowOften = 30;
        settings.BeforeAfter = 1;
        settings.PlayWave = false;
        TAlarmRec rec = alarm(c.text);
        actions.fireActions(rec);
        EXPECT_EQ(settings.HowOften, c.howOften) << c.text;
        EXPECT_EQ(settings.BeforeAfter, c.beforeAfter) << c.text;
        EXPECT_EQ(settings.PlayWave, c.playWave) << c.text;
    }
    EXPECT_TRUE(sound.calls.empty()); // "NONE" plays nothing
}

TEST_F(AlarmActionsTest, DosLineHandsProgramAndParametersToTheHost)
{
    TAlarmRec rec = alarm("DOS /home/u/backup/run.sh FULL  now", "/home/u/sounds/bell.wav");
    actions.fireActions(rec);
    EXPECT_EQ(played(), Strings{"/home/u/sounds/bell.wav"});
    ASSERT_EQ(host.dosLines.size(), 1u);
    EXPECT_EQ(host.dosLines[0].first, "/home/u/backup/run.sh");
    EXPECT_EQ(host.dosLines[0].second, "FULL  now");

    TAlarmRec bare = alarm("DOS /home/u/backup/run.sh");
    actions.fireActions(bare);
    ASSERT_EQ(host.dosLines.size(), 2u);
    EXPECT_EQ(host.dosLines[1].second, "");

    // A DOS line that names no program ("o", "DOS") runs nothing and closes nothing.
    TAlarmRec empty = alarm("o");
    actions.fireActions(empty);
    TAlarmRec word = alarm("DOS");
    actions.fireActions(word);
    EXPECT_EQ(host.dosLines.size(), 2u);

    actions.stopActions(rec);
    EXPECT_EQ(sound.calls.size(), 1u);
}

TEST_F(AlarmActionsTest, CdromLineRequestsTheStartAndOpensThePlayer)
{
    cd.StartMode = 1;
    TAlarmRec rec = alarm("CDROM SHUFFLE");
    actions.fireActions(rec);
    EXPECT_TRUE(cd.StartRequest);
    EXPECT_EQ(cd.StartMode, 2);
    EXPECT_EQ(host.cdPlayerOpened, 1);

    const std::pair<const char *, int> modes[] = {
        {"CDROM PLAYLIST LOOP", 4}, {"ROM SHUFFLE LOOP", 2}, {"CDROM", 2}, {"r", 2}, {"cdrom loop", 1}};
    for (const auto &[text, mode] : modes) {
        TAlarmRec r = alarm(text);
        actions.fireActions(r);
        EXPECT_EQ(cd.StartMode, mode) << text;
    }
    EXPECT_EQ(host.cdPlayerOpened, 6);
}

TEST_F(AlarmActionsTest, CdromStopOnlyWhileThePlayerIsOpen)
{
    TAlarmRec rec = alarm("CDROM SHUFFLE", "/home/u/sounds/bell.wav");
    actions.stopActions(rec);
    EXPECT_FALSE(cd.StartRequest);
    EXPECT_FALSE(cd.StopRequest);
    EXPECT_TRUE(sound.calls.empty());

    cd.CDPlayerOpen = true;
    actions.stopActions(rec);
    EXPECT_TRUE(cd.StartRequest);
    EXPECT_TRUE(cd.StopRequest);
    EXPECT_EQ(played(), Strings{"/home/u/sounds/bell.wav"});
    EXPECT_EQ(host.cdPlayerOpened, 0);
}

TEST_F(AlarmActionsTest, MessageAlarmsOpenAWindowEach)
{
    TAlarmRec rec = alarm("Meeting at ten", "");
    actions.fireActions(rec);
    EXPECT_EQ(rec.WaveFile.str(), "NONE"); // stays in the slot
    TAlarmRec empty = alarm("", "/home/u/sounds/bell.wav");
    actions.fireActions(empty);
    TAlarmRec missing = alarm("/missing/program --now");
    actions.fireActions(missing);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Meeting at ten", "NONE"}, {"", "/home/u/sounds/bell.wav"}, {"/missing/program --now", "NONE"}};
    EXPECT_EQ(host.messages, expected);
    EXPECT_TRUE(sound.calls.empty()); // the window plays the sound, not the action

    actions.stopActions(rec);
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_TRUE(desktop.closed.empty());
}
