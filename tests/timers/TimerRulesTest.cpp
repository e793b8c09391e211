// The two timers' runs: the pause arithmetic, the count-up's tick in both modes, the count-down's
// time-up tick and its blink and sound cycle.
#include "timers/CountDown.h"
#include "timers/CountUp.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t hms(int h, int m, int s)
{
    return ((h * 60LL + m) * 60 + s) * 1000;
}

// An elapsed-time clock reading far from zero, as a machine that has been up for a while gives.
constexpr std::int64_t kUp = 123'456'789;

std::string display(const CountUp::Shown &shown)
{
    return shown.display.value_or("(kept)");
}

CountDown countDown(const std::string &h, const std::string &m, const std::string &s)
{
    CountDown timer;
    timer.Fields.edited(TimeField::Hour, h);
    timer.Fields.edited(TimeField::Minute, m);
    timer.Fields.edited(TimeField::Second, s);
    return timer;
}

} // namespace

TEST(CountUp, PauseAndResume)
{
    // Start at 10:00:00, pause at 10:05:00, resume at 10:20:00, look at 10:30:00.
    CountUp timer;
    timer.start(hms(10, 0, 0));
    EXPECT_EQ(timer.Run.StartTime, hms(10, 0, 0));
    EXPECT_EQ(display(timer.Timer1Timer(hms(10, 5, 0), CountUp::Money::Off, "")), "00:05:00");
    timer.pause(hms(10, 5, 0));
    EXPECT_FALSE(timer.running());
    timer.start(hms(10, 20, 0));
    EXPECT_EQ(timer.Run.StartTime, hms(10, 15, 0));
    EXPECT_EQ(display(timer.Timer1Timer(hms(10, 30, 0), CountUp::Money::Off, "")), "00:15:00");
    EXPECT_EQ(timer.FiguredTime, hms(0, 15, 0));
}

TEST(CountUp, MoneyModeOnTheTick)
{
    CountUp timer;
    timer.start(kUp);
    EXPECT_EQ(display(timer.Timer1Timer(kUp + hms(1, 30, 0), CountUp::Money::On, "10")), "$15.00");
    // Rate 0 shows the elapsed time on the tick.
    EXPECT_EQ(display(timer.Timer1Timer(kUp + hms(1, 30, 1), CountUp::Money::On, "00.00")), "01:30:01");
    // The money button while paused: the amount of the last tick.
    timer.pause(kUp + hms(1, 30, 1));
    EXPECT_EQ(timer.moneyOn("0", "/nonexistent/Timeup.Rec").display, "$0.00");
    EXPECT_EQ(timer.moneyOff(), "01:30:01");
}

TEST(CountUp, RateThatIsNoNumberIsReportedOnceAndTheDisplayKept)
{
    CountUp timer;
    timer.start(kUp);
    const CountUp::Shown first = timer.Timer1Timer(kUp + 1000, CountUp::Money::On, "12,50");
    EXPECT_FALSE(first.display);
    EXPECT_EQ(first.error, "'12,50' is not a valid floating point value");
    for (int i = 2; i < 5; ++i) {
        const CountUp::Shown next = timer.Timer1Timer(kUp + i * 1000, CountUp::Money::On, "12,50");
        EXPECT_FALSE(next.display);
        EXPECT_FALSE(next.error);
    }
    // Good again, then bad again: reported again.
    EXPECT_EQ(display(timer.Timer1Timer(kUp + 5000, CountUp::Money::On, "3600")), "$5.00");
    EXPECT_TRUE(timer.Timer1Timer(kUp + 6000, CountUp::Money::On, "12,50").error);
}

TEST(CountDown, TimeUpAtTheTickTheDurationAfterTheStart)
{
    // 00:00:10: up at the tenth tick; before that the display counts down to 00:00:01, or to
    // 00:00:02 when the ticks fall exactly on the start's whole seconds.
    for (const std::int64_t late : {0, 7}) {
        CountDown timer = countDown("00", "00", "10");
        timer.start(kUp);
        std::string last;
        int upAt = 0;
        for (int k = 1; k <= 12 && !upAt; ++k) {
            const CountDown::Tick tick = timer.Timer1Timer(kUp + k * 1000 + late);
            if (tick.nowUp)
                upAt = k;
            else
                last = *tick.display;
        }
        EXPECT_EQ(upAt, 10) << late;
        EXPECT_EQ(last, late ? "00:00:01" : "00:00:02");
    }
    // 00:00:00: up at the first tick.
    CountDown zero;
    zero.start(kUp);
    const CountDown::Tick tick = zero.Timer1Timer(kUp + 1000);
    EXPECT_TRUE(tick.nowUp);
    EXPECT_EQ(tick.display, "00:00:00");
}

TEST(CountDown, PauseAndResume)
{
    // Pause with 00:05:00 left, wait two minutes, resume: it goes on from 00:05:00.
    CountDown timer = countDown("00", "06", "00");
    timer.start(kUp);
    EXPECT_EQ(timer.Timer1Timer(kUp + hms(0, 1, 1)).display, "00:05:00");
    timer.pause(kUp + hms(0, 1, 1));
    timer.start(kUp + hms(0, 3, 1));
    EXPECT_EQ(timer.Timer1Timer(kUp + hms(0, 3, 2)).display, "00:04:59");
    // A change of the fields while running moves the target at once.
    timer.Fields.edited(TimeField::Minute, "10");
    EXPECT_EQ(timer.Timer1Timer(kUp + hms(0, 3, 3)).display, "00:08:58");
}

TEST(CountDown, BlinkAndSoundCycleOnceUp)
{
    CountDown timer;
    timer.start(kUp);
    std::vector<int> alarms;
    std::string blinks;
    for (int k = 0; k < 125; ++k) {
        const CountDown::Tick tick = timer.Timer1Timer(kUp + (k + 1) * 1000);
        EXPECT_EQ(tick.nowUp, k == 0);
        if (tick.alarm)
            alarms.push_back(k);
        if (k < 4)
            blinks += tick.display.value_or("?") + "|";
    }
    EXPECT_EQ(blinks, "00:00:00||00:00:00||");
    // Five ticks in a row out of every sixty, from the first.
    EXPECT_EQ(alarms, (std::vector<int>{0, 1, 2, 3, 4, 60, 61, 62, 63, 64, 120, 121, 122, 123, 124}));
}

TEST(CountDown, FieldThatIsNoNumberWhileRunning)
{
    CountDown timer = countDown("00", "00", "05");
    timer.start(kUp);
    EXPECT_EQ(timer.Timer1Timer(kUp + 1000).display, "00:00:05");
    // The user empties the seconds: reported once (by the edit), the display kept, no time up.
    timer.Fields.enter(TimeField::Second);
    EXPECT_TRUE(timer.Fields.edited(TimeField::Second, ""));
    for (int k = 2; k < 10; ++k) {
        const CountDown::Tick tick = timer.Timer1Timer(kUp + k * 1000);
        EXPECT_FALSE(tick.display);
        EXPECT_FALSE(tick.error);
        EXPECT_FALSE(tick.nowUp);
    }
    timer.Fields.edited(TimeField::Second, "30");
    EXPECT_EQ(timer.Timer1Timer(kUp + 10'000).display, "00:00:21");
}

TEST(CountDown, TwoTimersBlinkEachOnItsOwn)
{
    CountDown first;
    CountDown second;
    first.start(kUp);
    second.start(kUp + 300);
    std::string a;
    std::string b;
    for (int k = 1; k <= 4; ++k) {
        a += first.Timer1Timer(kUp + k * 1000).display.value_or("?") + "|";
        b += second.Timer1Timer(kUp + k * 1000 + 300).display.value_or("?") + "|";
    }
    EXPECT_EQ(a, "00:00:00||00:00:00||");
    EXPECT_EQ(b, a);
}
