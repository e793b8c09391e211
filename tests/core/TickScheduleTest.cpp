// When Timer1 wakes: a few milliseconds after the next whole second or minute, never before it.
#include "core/tick/TickSchedule.h"

#include <gtest/gtest.h>

TEST(TickSchedule, WakesJustAfterTheNextWholeSecondOrMinute)
{
    struct Case
    {
        int second, msec;
        WakeStep step;
        int delay;
    };
    const Case cases[] = {
        {10, 0, WakeStep::Second, 1004},  {10, 996, WakeStep::Second, 8}, {10, 999, WakeStep::Second, 5},
        {10, 0, WakeStep::Minute, 50004}, {59, 999, WakeStep::Minute, 5}, {0, 4, WakeStep::Minute, 60000},
    };
    for (const Case &c : cases) {
        const TDateTime now = encodeDateTime(2024, 5, 6, 7, 30, c.second, c.msec);
        const TickWake wake = nextTickWake(now, c.step);
        EXPECT_EQ(wake.delayMsec, c.delay) << c.second << "." << c.msec;
        EXPECT_EQ(wake.targetMsec % (c.step == WakeStep::Second ? 1000 : 60000), 0);
    }
}

TEST(TickSchedule, ATimerThatFiresEarlyIsArmedAgainButAClockSetBackTicks)
{
    const TDateTime now = encodeDateTime(2024, 5, 6, 7, 30, 10, 500);
    const TickWake wake = nextTickWake(now, WakeStep::Second); // for 7:30:11
    EXPECT_TRUE(wokeEarly(wake, encodeDateTime(2024, 5, 6, 7, 30, 10, 998)));
    EXPECT_FALSE(wokeEarly(wake, encodeDateTime(2024, 5, 6, 7, 30, 11, 3)));
    EXPECT_FALSE(wokeEarly(wake, encodeDateTime(2024, 5, 6, 7, 31, 0, 0)));
    // Set back a minute: not "early" by a hair, so the tick runs at once with the new time.
    EXPECT_FALSE(wokeEarly(wake, encodeDateTime(2024, 5, 6, 7, 29, 11, 0)));
}
