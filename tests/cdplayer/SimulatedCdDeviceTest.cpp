// The transport rules on the simulated drive: modes, positions, play ranges, notices, Next and Prev.
#include "tests/support/SimulatedCdDevice.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace CdTime;
using Mode = CdAudioDevice::Mode;
using Notice = CdAudioDevice::Notice;
using NoticeResult = CdAudioDevice::NoticeResult;

namespace {

// Drives the simulated CD drive by hand and checks mode, position and notices after each step.
// Time passes only through advance, so the results are exact and no test has to wait. The fixture
// puts in a disc of 675 frames, 9 seconds at 75 frames a second, and opens the device; the handler
// collects the notices in the order they arrive.
class SimulatedCdDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tracks of 2, 3 and 4 seconds.
        m_cd.insertDisc(
            SimulatedCdDevice::disc({150, 225, 300}, {"Disc", "Band", {"One", "Two", "Three"}, {}}));
        // The handler is set before the device is opened, so no notice can be missed.
        m_cd.setNoticeHandler([this](NoticeResult r) { m_notices.push_back(r); });
        m_cd.open("");
        ASSERT_EQ(m_cd.mode(), Mode::Stopped);
    }

    SimulatedCdDevice m_cd;
    std::vector<NoticeResult> m_notices;
};

} // namespace

TEST_F(SimulatedCdDeviceTest, ReportsTheDiscAndWaitsForOpen)
{
    EXPECT_EQ(m_cd.tracks(), 3);
    EXPECT_EQ(m_cd.length(), msf(675));
    EXPECT_EQ(m_cd.trackLength(2), msf(225));
    // A track number the disc does not have gives a length of 0.
    EXPECT_EQ(m_cd.trackLength(4), 0u);
    EXPECT_EQ(m_cd.trackPosition(3), tmsf(3, 0, 0, 0));
    EXPECT_EQ(m_cd.position(), tmsf(1, 0, 0, 0));
    EXPECT_EQ(m_cd.text().trackTitles.at(1), "Two");

    SimulatedCdDevice closed;
    closed.insertDisc(SimulatedCdDevice::disc({150}));
    // The disc is in, but without a call to open the device stays not ready and shows no tracks.
    EXPECT_EQ(closed.mode(), Mode::NotReady);
    EXPECT_FALSE(closed.play());
    EXPECT_EQ(closed.tracks(), 0);
}

TEST_F(SimulatedCdDeviceTest, PlaysToTheEndOfTheDiscAcrossTracksAndNotifiesOnce)
{
    ASSERT_TRUE(m_cd.play(Notice::With));
    EXPECT_EQ(m_cd.mode(), Mode::Playing);
    m_cd.advance(2500ms);
    // Track 1 takes 2 seconds, which leaves half a second in track 2: 37.5 frames, cut to 37.
    EXPECT_EQ(m_cd.position(), tmsf(2, 0, 0, 37));
    EXPECT_TRUE(m_notices.empty());
    m_cd.advance(6500ms);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    // The end of the disc is given as 4 seconds into track 3, its full length, and not as the
    // start of a track 4.
    EXPECT_EQ(m_cd.position(), tmsf(3, 0, 4, 0));
    EXPECT_FALSE(m_cd.sending());
    // More time after the end would bring out a second notice if there were one.
    m_cd.advance(5s);
    EXPECT_EQ(m_notices, std::vector{NoticeResult::Successful});
}

TEST_F(SimulatedCdDeviceTest, StartAndEndHoldForTheNextPlayOnly)
{
    ASSERT_TRUE(m_cd.setStart(tmsf(2, 0, 0, 0)));
    ASSERT_TRUE(m_cd.setEnd(tmsf(3, 0, 0, 0)));
    // The disc has no track 4. The refused call leaves the end set before it in force, as the play
    // below shows.
    EXPECT_FALSE(m_cd.setEnd(tmsf(4, 0, 0, 0)));
    ASSERT_TRUE(m_cd.play());
    // Track 2 lasts 3 seconds, so the two steps stop 10 ms short of the end and then go 10 ms past
    // it.
    m_cd.advance(2990ms);
    EXPECT_EQ(m_cd.mode(), Mode::Playing);
    m_cd.advance(20ms);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    // The disc stops where the end was: the start of the next track.
    EXPECT_EQ(m_cd.position(), tmsf(3, 0, 0, 0));
    ASSERT_TRUE(m_cd.play()); // from here to the end of the disc
    using Play = SimulatedCdDevice::Play;
    // The second play has neither the old start nor the old end: it runs from where the disc stood
    // to the end of the disc.
    EXPECT_EQ(m_cd.plays(), (std::vector{Play{tmsf(2, 0, 0, 0), tmsf(3, 0, 0, 0)},
                                         Play{tmsf(3, 0, 0, 0), tmsf(3, 0, 4, 0)}}));
    m_cd.advance(4s);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    EXPECT_EQ(m_cd.position(), tmsf(3, 0, 4, 0));

    ASSERT_TRUE(m_cd.setStart(tmsf(3, 0, 1, 0)));
    ASSERT_TRUE(m_cd.setEnd(tmsf(2, 0, 0, 0)));
    // A refused play must leave the mode and the place as they were, and not move the disc to the
    // start that was set.
    EXPECT_FALSE(m_cd.play()); // an end before the start
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    EXPECT_EQ(m_cd.position(), tmsf(3, 0, 4, 0));
}

TEST_F(SimulatedCdDeviceTest, NoticesArriveFromTheLoopAndSayHowThePlayEnded)
{
    ASSERT_TRUE(m_cd.play(Notice::With));
    m_cd.advance(100ms);
    m_cd.stop();
    EXPECT_TRUE(m_notices.empty()); // never from inside a call
    m_cd.deliverNotices();
    EXPECT_EQ(m_notices, std::vector{NoticeResult::Aborted});

    m_notices.clear();
    ASSERT_TRUE(m_cd.play(Notice::With));
    m_cd.seek(tmsf(2, 0, 0, 0), Notice::With);
    m_cd.deliverNotices();
    // The seek takes over from the play, so the play's notice comes first and the seek's own
    // follows.
    EXPECT_EQ(m_notices, (std::vector{NoticeResult::Superseded, NoticeResult::Successful}));
    EXPECT_EQ(m_cd.mode(), Mode::Stopped); // a seek stops the disc

    m_notices.clear();
    ASSERT_TRUE(m_cd.play(Notice::With));
    m_cd.removeDisc();
    m_cd.deliverNotices();
    EXPECT_EQ(m_notices, std::vector{NoticeResult::Failure});
    EXPECT_EQ(m_cd.mode(), Mode::NotReady);
}

TEST_F(SimulatedCdDeviceTest, NextAndPreviousFollowTheTransportRules)
{
    struct Case
    {
        Tmsf at;
        bool next;
        Tmsf to;
    } cases[] = {
        {tmsf(1, 0, 1, 0), true, tmsf(2, 0, 0, 0)},
        {tmsf(3, 0, 2, 0), true, tmsf(3, 0, 0, 0)},   // the last track stays the last
        {tmsf(2, 0, 0, 74), false, tmsf(1, 0, 0, 0)}, // in the first second of a track: the one before
        {tmsf(2, 0, 1, 0), false, tmsf(2, 0, 0, 0)},  // later: the start of this one
        {tmsf(1, 0, 0, 10), false, tmsf(1, 0, 0, 0)}, // track 1 has none before it
    };
    for (const Case &c : cases) {
        for (bool playing : {false, true}) {
            // A seek stops the disc, so this also ends whatever the round before left playing.
            ASSERT_TRUE(m_cd.seek(c.at));
            if (playing) {
                ASSERT_TRUE(m_cd.play());
            }
            ASSERT_TRUE(c.next ? m_cd.next() : m_cd.previous());
            EXPECT_EQ(m_cd.position(), c.to) << std::hex << c.at << (c.next ? " next" : " prev") << playing;
            EXPECT_EQ(m_cd.mode(), playing ? Mode::Playing : Mode::Stopped);
            if (playing) { // plays on to the end of the disc
                // One second is less than the shortest track, so the disc must still be in the
                // track it went to.
                m_cd.advance(1s);
                EXPECT_EQ(m_cd.position(), tmsf(track(c.to), 0, 1, 0));
                // Ten seconds is more than the whole disc, so the play reaches the end from any
                // track.
                m_cd.advance(10s);
                EXPECT_EQ(m_cd.position(), tmsf(3, 0, 4, 0));
            }
        }
    }
}

TEST_F(SimulatedCdDeviceTest, PauseHoldsThePlaceAndResumeKeepsTheEnd)
{
    m_cd.setStart(tmsf(2, 0, 0, 0));
    m_cd.setEnd(tmsf(3, 0, 0, 0));
    m_cd.play();
    m_cd.advance(1s);
    ASSERT_TRUE(m_cd.pause());
    m_cd.advance(5s);
    EXPECT_EQ(m_cd.mode(), Mode::Paused);
    EXPECT_EQ(m_cd.position(), tmsf(2, 0, 1, 0));
    ASSERT_TRUE(m_cd.resume());
    m_cd.advance(1500ms);
    // One second before the pause and 1.5 after it make 2.5 seconds; the 5 seconds spent paused do
    // not count.
    EXPECT_EQ(m_cd.position(), tmsf(2, 0, 2, 37));
    m_cd.advance(1s);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    EXPECT_EQ(m_cd.position(), tmsf(3, 0, 0, 0));
    EXPECT_FALSE(m_cd.resume()); // nothing paused

    // Play while paused goes on from the paused place, to the end set now.
    m_cd.rewind();
    m_cd.play();
    m_cd.advance(500ms);
    m_cd.pause();
    m_cd.setEnd(tmsf(1, 0, 1, 0));
    m_cd.play();
    // The pause was at half a second and the new end is at one second, so two seconds are more
    // than enough to reach it.
    m_cd.advance(2s);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    EXPECT_EQ(m_cd.position(), tmsf(1, 0, 1, 0));
}

TEST_F(SimulatedCdDeviceTest, EjectOpensTheDoorAndEjectAgainBringsTheDiscBack)
{
    m_cd.play();
    ASSERT_TRUE(m_cd.eject());
    EXPECT_EQ(m_cd.mode(), Mode::Open);
    EXPECT_FALSE(m_cd.sending());
    EXPECT_FALSE(m_cd.play());
    EXPECT_EQ(m_cd.tracks(), 0);
    ASSERT_TRUE(m_cd.eject());
    // Asking for the mode moves the drive on: the first call finds the disc still being read, and
    // the same call again finds it ready.
    EXPECT_EQ(m_cd.mode(), Mode::NotReady); // being read
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    EXPECT_EQ(m_cd.tracks(), 3);

    m_cd.close();
    EXPECT_EQ(m_cd.mode(), Mode::NotReady);
    EXPECT_FALSE(m_cd.play());
    EXPECT_FALSE(m_cd.eject());
    m_cd.open("");
    // Closing the device does not take the disc out, so it is ready again at once.
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
}

TEST_F(SimulatedCdDeviceTest, AFailureIsReportedOnceWhileThePollKeepsTrying)
{
    m_cd.close();
    m_cd.failOpening("The CD device \"/dev/none\" does not exist.");
    m_cd.open("/dev/none");
    std::vector<std::string> errors;
    for (int poll = 0; poll < 5; ++poll) {
        // Each poll tries to open the device again and fails for the same reason, yet only the
        // first failure leaves an error to take.
        EXPECT_EQ(m_cd.mode(), Mode::NotReady);
        if (auto e = m_cd.takeError())
            errors.push_back(*e);
    }
    EXPECT_EQ(errors, std::vector<std::string>{"The CD device \"/dev/none\" does not exist."});
    m_cd.open("/dev/none"); // a player opening anew says it again
    EXPECT_TRUE(m_cd.takeError());
    EXPECT_FALSE(m_cd.takeError());
    m_cd.failOpening(std::nullopt);
    // With the failure lifted, one poll still finds the device not ready and the next finds the
    // disc stopped.
    EXPECT_EQ(m_cd.mode(), Mode::NotReady);
    EXPECT_EQ(m_cd.mode(), Mode::Stopped);
    // Only calls to open are listed, the first of them from SetUp; the polls' own attempts add no
    // names.
    EXPECT_EQ(m_cd.openedNames(), (std::vector<std::string>{"", "/dev/none", "/dev/none"}));

    // Ready in between: the same reason is news again.
    m_cd.removeDisc();
    m_cd.failOpening("The CD device \"/dev/none\" does not exist.");
    // This poll makes the failing attempt; the error can be taken only after it.
    m_cd.mode();
    EXPECT_TRUE(m_cd.takeError());
}
