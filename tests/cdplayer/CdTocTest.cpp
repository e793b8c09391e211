// Position arithmetic: TMSF values, packed lengths, and the audio time line of a disc.
#include "cdplayer/CdToc.h"

#include <gtest/gtest.h>

using namespace CdTime;

TEST(CdTimeTest, PacksPositionsAndLengthsAsTheDeviceReportsThem)
{
    EXPECT_EQ(tmsf(3, 1, 2, 4), 0x04020103u); // byte 0 track, then minutes, seconds, frames
    EXPECT_EQ(track(0x04020103u), 3);
    EXPECT_EQ(minutes(0x04020103u), 1);
    EXPECT_EQ(seconds(0x04020103u), 2);
    EXPECT_EQ(frames(0x04020103u), 4);
    EXPECT_EQ(tmsfAt(2, 61 * 75 + 5), tmsf(2, 1, 1, 5));
    EXPECT_EQ(framesIntoTrack(tmsf(2, 1, 1, 5)), 61 * 75 + 5);
    // A length: lowest byte minutes, then seconds, then frames, highest byte zero.
    EXPECT_EQ(msf(2 * 4500 + 3 * 75 + 4), 0x00040302u);
    EXPECT_EQ(framesOfMsf(0x00040302u), 2 * 4500 + 3 * 75 + 4);
    // Minutes end at what a byte holds (only an image can be that long).
    EXPECT_EQ(tmsfAt(1, 300 * 4500), tmsf(1, 255, 59, 74));
}

class CdTocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three audio tracks of 2, 3 and 4 seconds; on the disc a data track of 3 seconds lies between
        // tracks 2 and 3.
        m_toc.tracks = {{0, 150}, {150, 225}, {600, 300}};
    }
    CdToc m_toc;
};

TEST_F(CdTocTest, TrackStartsAndTheTrackOfAFrame)
{
    EXPECT_EQ(m_toc.count(), 3);
    EXPECT_EQ(m_toc.trackStart(1), 0);
    EXPECT_EQ(m_toc.trackStart(2), 150);
    EXPECT_EQ(m_toc.trackStart(3), 375);
    EXPECT_EQ(m_toc.discFrames(), 675);
    const std::pair<std::int64_t, int> cases[] = {{0, 1},   {149, 1}, {150, 2}, {374, 2},
                                                  {375, 3}, {674, 3}, {675, 3}};
    for (auto [frame, expected] : cases)
        EXPECT_EQ(m_toc.trackAt(frame), expected) << frame;
    EXPECT_EQ(m_toc.tmsfAt(150 + 80), tmsf(2, 0, 1, 5));
    EXPECT_EQ(m_toc.tmsfAt(675), tmsf(3, 0, 4, 0)); // the end of the disc: the end of the last track
}

TEST_F(CdTocTest, FrameOfAPositionAndItsSectorOnTheDisc)
{
    EXPECT_EQ(m_toc.frameOf(tmsf(1, 0, 0, 0)), 0);
    EXPECT_EQ(m_toc.frameOf(tmsf(2, 0, 1, 5)), 230);
    EXPECT_EQ(m_toc.frameOf(tmsf(2, 0, 3, 0)), 375); // the end of track 2 is the start of track 3
    for (Tmsf bad :
         {tmsf(2, 0, 3, 1), tmsf(0, 0, 0, 0), tmsf(4, 0, 0, 0), tmsf(1, 0, 60, 0), tmsf(1, 0, 0, 75)})
        EXPECT_EQ(m_toc.frameOf(bad), -1) << std::hex << bad;
    EXPECT_EQ(m_toc.sectorOf(374), 374);
    EXPECT_EQ(m_toc.sectorOf(375), 600); // the data track is stepped over
    EXPECT_EQ(m_toc.sectorOf(400), 625);
}
