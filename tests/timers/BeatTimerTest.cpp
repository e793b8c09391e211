// The timer windows' one-second timers share one beat: timers started at different moments are
// called in the same wake, and one stopped or gone meanwhile is not called.
#include "timers/widgets/BeatTimer.h"
#include "tests/support/TestApplication.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

TEST(BeatTimer, TimersStartedApartAreCalledOnOneBeat)
{
    testApplication();
    QElapsedTimer clock;
    clock.start();
    BeatTimer first, second;
    std::vector<qint64> a, b;
    QObject::connect(&first, &BeatTimer::timeout, [&] { a.push_back(clock.elapsed()); });
    QObject::connect(&second, &BeatTimer::timeout, [&] { b.push_back(clock.elapsed()); });
    first.start();
    QTest::qWait(400);
    second.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.size() >= 2; }, 5000));
    // Each beat calls both, one right after the other; timers of their own would be 400 ms apart.
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto same = std::ranges::find_if(a, [&](qint64 t) { return std::abs(t - b[i]) < 150; });
        EXPECT_NE(same, a.end()) << b[i];
    }
    EXPECT_LT(b.front(), 1000 + 400); // the first call within a second of the start
}

TEST(BeatTimer, ATimerStoppedOrGoneDuringABeatIsNotCalled)
{
    testApplication();
    BeatTimer stopper, stopped;
    auto gone = std::make_unique<BeatTimer>();
    int stoppedCalls = 0, goneCalls = 0, beats = 0;
    QObject::connect(&stopper, &BeatTimer::timeout, [&] {
        ++beats;
        stopped.stop();
        gone.reset();
    });
    QObject::connect(&stopped, &BeatTimer::timeout, [&] { ++stoppedCalls; });
    QObject::connect(gone.get(), &BeatTimer::timeout, [&] { ++goneCalls; });
    stopper.start();
    stopped.start();
    gone->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return beats >= 2; }, 5000));
    EXPECT_EQ(stoppedCalls, 0);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_FALSE(stopped.isActive());
}
