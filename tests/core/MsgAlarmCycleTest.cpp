// The message alarm's sound cycle against a sound that takes time to play.
#include "core/firing/MsgAlarmCycle.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sound device whose sounds last a fixed time on a fake clock.
class TimedSound : public FakeSound
{
public:
    TimedSound(const FakeClock &clock, double seconds) : m_clock(clock), m_seconds(seconds) {}
    bool sndPlaySound(const std::string &fileName, unsigned flags) override
    {
        calls.push_back({fileName, flags});
        if ((flags & SND_NOSTOP) && isPlaying())
            return false;
        m_until = m_clock.Now() + m_seconds / 86400.0;
        started.push_back(m_clock.Now());
        return true;
    }
    bool isPlaying() const override { return m_clock.Now() < m_until; }

    std::vector<TDateTime> started;

private:
    const FakeClock &m_clock;
    double m_seconds;
    TDateTime m_until = 0.0;
};

// The seconds (since the window opened) at which a sound started, over the given number of ticks.
std::vector<int> startSeconds(double soundSeconds, int ticks, const std::string &wave = "/home/u/bell.wav")
{
    FakeClock clock(encodeDateTime(2024, 5, 6, 9, 0, 0));
    const TDateTime opened = clock.Now();
    TimedSound sound(clock, soundSeconds);
    std::string counter = MsgAlarmCycle::kStart;
    for (int s = 1; s <= ticks; ++s) {
        clock.advanceMsec(1000);
        counter = MsgAlarmCycle::tick(counter, wave, sound);
    }
    std::vector<int> seconds;
    for (const TDateTime t : sound.started)
        seconds.push_back(static_cast<int>((msecNumber(t) - msecNumber(opened)) / 1000));
    for (const auto &call : sound.calls)
        EXPECT_EQ(call.flags, unsigned(Sound::SND_ASYNC | Sound::SND_NOSTOP));
    return seconds;
}

} // namespace

TEST(MsgAlarmCycle, SoundOfOneAndAHalfSecondsPlaysAtOneThreeFive)
{
    EXPECT_EQ(startSeconds(1.5, 130), (std::vector<int>{1, 3, 5, 61, 63, 65, 121, 123, 125}));
}

TEST(MsgAlarmCycle, ShortSoundIsTriedFiveSecondsInARow)
{
    EXPECT_EQ(startSeconds(0.2, 66), (std::vector<int>{1, 2, 3, 4, 5, 61, 62, 63, 64, 65}));
}

TEST(MsgAlarmCycle, NoneStaysSilent)
{
    EXPECT_TRUE(startSeconds(0.2, 130, "NONE").empty());
}

TEST(MsgAlarmCycle, CounterTexts)
{
    FakeSound sound;
    EXPECT_EQ(MsgAlarmCycle::tick("AlarmTime", "NONE", sound), "59");
    EXPECT_EQ(MsgAlarmCycle::tick("56", "NONE", sound), "55");
    EXPECT_EQ(MsgAlarmCycle::tick("1", "NONE", sound), "0");
    EXPECT_EQ(MsgAlarmCycle::tick("0", "NONE", sound), "59");
    EXPECT_EQ(MsgAlarmCycle::tick("garbage", "NONE", sound), "59");
}
