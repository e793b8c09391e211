// The tick's order of steps with fakes: display text, minute gate, voice, and the alarm passes.
#include "core/tick/ClockTick.h"
#include "core/tick/TickAlarms.h"
#include "core/tick/TickHost.h"
#include "core/tick/TickView.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSound.h"
#include "voice/Announcer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Host : TickHost, TickView
{
    std::vector<std::string> *log;
    void setClockText(const std::string &text) override { log->push_back("text " + text); }
    void shrinkClockFont() override { log->push_back("shrink"); }
    void tickFinished() override { log->push_back("finished"); }
};

struct Alarms : TickAlarms
{
    std::vector<std::string> *log;
    std::vector<MinuteCheck> checks;
    void minuteCheck(const MinuteCheck &check) override
    {
        checks.push_back(check);
        log->push_back(check.startupPass ? "alarms startup" : "alarms");
    }
};

struct Clips : ClipSource
{
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view) override
    {
        return std::make_shared<const std::vector<std::uint8_t>>(4, 0);
    }
};

class ClockTickTest : public ::testing::Test
{
protected:
    ClockTickTest() : announcer(sound, clips), tick(clock, settings, host)
    {
        settings.HowOften = 15;
        settings.PlayVoice = true;
        host.log = &log;
        alarms.log = &log;
        tick.setView(&host);
        tick.setAnnouncer(&announcer);
        tick.setAlarms(&alarms);
        tick.AlarmInitPending = true;
    }
    void at(int h, int m, int s, int ms = 5) { clock.set(encodeDate(1996, 3, 4) + encodeTime(h, m, s, ms)); }

    std::vector<std::string> log;
    FakeClock clock;
    FakeSound sound;
    Clips clips;
    TClockSettings settings;
    Host host;
    Alarms alarms;
    Announcer announcer;
    ClockTick tick;
};

} // namespace

TEST_F(ClockTickTest, FirstTickPassesTheGateAndRunsTheStartupPass)
{
    at(10, 7, 30);
    tick.Timer1Timer();
    EXPECT_EQ(log, (std::vector<std::string>{"text 10:07 AM", "shrink", "alarms startup"}));
    EXPECT_TRUE(sound.sequences.empty()); // 10:07 is not a 15-minute mark
    log.clear();
    at(10, 7, 31);
    tick.Timer1Timer();
    EXPECT_TRUE(log.empty()); // same minute, no seconds: nothing happens
}

TEST_F(ClockTickTest, AnnouncingMinuteWaitsForTheVoiceBeforeTheAlarms)
{
    at(10, 15, 0);
    tick.Timer1Timer();
    ASSERT_EQ(sound.sequences.size(), 1u);
    EXPECT_EQ(sound.sequences[0].size(), 2u); // ten, fifteen
    EXPECT_EQ(log, (std::vector<std::string>{"text 10:15 AM", "shrink"}));
    EXPECT_TRUE(tick.busy());
    // Ticks while the voice plays are merged into one that runs afterwards.
    at(10, 15, 1);
    tick.Timer1Timer();
    at(10, 15, 2);
    tick.Timer1Timer();
    sound.finishSequences();
    EXPECT_EQ(log, (std::vector<std::string>{"text 10:15 AM", "shrink", "alarms startup", "finished"}));
    EXPECT_FALSE(tick.busy());
    // The alarms compare the minute of the tick that spoke.
    EXPECT_EQ(minuteNumber(alarms.checks[0].CurrentMinute),
              minuteNumber(encodeDate(1996, 3, 4) + encodeTime(10, 15)));
}

TEST_F(ClockTickTest, SecondsShownUpdateTheTextEverySecond)
{
    settings.ShowSec = true;
    at(9, 7, 3);
    tick.Timer1Timer();
    at(9, 7, 4);
    tick.Timer1Timer();
    EXPECT_EQ(log,
              (std::vector<std::string>{"text 9:07:03 AM", "shrink", "alarms startup", "text 9:07:04 AM"}));
    // Switching seconds off updates the text at the next tick, within the same minute.
    settings.ShowSec = false;
    log.clear();
    at(9, 7, 5);
    tick.Timer1Timer();
    EXPECT_EQ(log, (std::vector<std::string>{"text 9:07 AM"}));
}

TEST_F(ClockTickTest, AnnounceRequestInMidMinuteRunsTheMinuteStepsAgain)
{
    at(10, 7, 0);
    tick.Timer1Timer();
    log.clear();
    at(10, 7, 20);
    tick.announceAndTick();
    ASSERT_EQ(sound.sequences.size(), 1u);
    EXPECT_EQ(sound.sequences[0].size(), 3u); // ten, oh, seven
    sound.finishSequences();
    EXPECT_EQ(log, (std::vector<std::string>{"shrink", "alarms", "finished"}));
    ASSERT_EQ(alarms.checks.size(), 2u);
    EXPECT_EQ(minuteNumber(*alarms.checks[1].previousMinute), minuteNumber(alarms.checks[0].CurrentMinute));
    EXPECT_FALSE(tick.AnnounceNow);
}

TEST_F(ClockTickTest, NothingToSayGoesStraightOn)
{
    settings.PlayVoice = false;
    at(10, 0, 0);
    tick.Timer1Timer();
    EXPECT_TRUE(sound.sequences.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"text 10:00 AM", "shrink", "alarms startup"}));
}

TEST_F(ClockTickTest, TicksWhileTheVoiceSpeaksAreMergedIntoOneThatRuns)
{
    settings.ShowSec = true;
    at(10, 15, 0);
    tick.Timer1Timer();
    ASSERT_TRUE(tick.busy());
    log.clear();
    // Two ticks arrive while the voice speaks: neither runs now, and one runs once it has finished,
    // with the time of then (a dropped tick would leave the text at 10:15:00).
    at(10, 15, 1);
    tick.Timer1Timer();
    at(10, 15, 2);
    tick.Timer1Timer();
    EXPECT_EQ(log, std::vector<std::string>{});
    sound.finishSequences();
    EXPECT_EQ(log, (std::vector<std::string>{"alarms startup", "finished", "text 10:15:02 AM"}));
}
