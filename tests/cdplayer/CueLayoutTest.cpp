// Cue sheets read through libcue and laid out as a disc: the same disc ripped the ways rippers rip it
// gives the same tracks, and sheets that cannot be played say why.
#include "cdplayer/cue/CueLayout.h"

#include <gtest/gtest.h>

namespace {

struct Rip
{
    const char *name;
    const char *sheet;
    std::vector<std::int64_t> fileFrames;
};

// A disc of three tracks: 300 frames, a 150-frame pregap and 450 frames, a 75-frame pregap and 225.
// A drive reports track starts 0, 450 and 975 and the end at 1200.
const Rip kRips[] = {
    {"one file with INDEX 00 pregaps",
     "PERFORMER \"The Sines\"\nTITLE \"Three Tones\"\nFILE \"disc.flac\" WAVE\n"
     "  TRACK 01 AUDIO\n    TITLE \"Low\"\n    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n    TITLE \"Mid\"\n    PERFORMER \"A Guest\"\n    INDEX 00 00:04:00\n    INDEX 01 "
     "00:06:00\n"
     "  TRACK 03 AUDIO\n    INDEX 00 00:12:00\n    INDEX 01 00:13:00\n",
     {1200}},
    {"one file per track, each pregap at the end of the track before",
     "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n    INDEX 00 00:04:00\nFILE \"02.wav\" WAVE\n    INDEX 01 00:00:00\n"
     "  TRACK 03 AUDIO\n    INDEX 00 00:06:00\nFILE \"03.wav\" WAVE\n    INDEX 01 00:00:00\n",
     {450, 525, 225}},
    {"one file per track, each pregap at its start",
     "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
     "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n"
     "FILE \"03.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n",
     {300, 600, 300}},
    {"one file per track, the pregaps as PREGAP silence",
     "FILE \"01.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
     "FILE \"02.flac\" WAVE\n  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n"
     "FILE \"03.flac\" WAVE\n  TRACK 03 AUDIO\n    PREGAP 00:01:00\n    INDEX 01 00:00:00\n",
     {300, 450, 225}},
    {"shntool's sheet of the joined tracks", // minutes in one digit, no pregaps
     "FILE \"joined.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 0:00:00\n"
     "  TRACK 02 AUDIO\n    INDEX 01 0:06:00\n  TRACK 03 AUDIO\n    INDEX 01 0:13:00\n",
     {1200}},
};

class CueLayoutRipTest : public ::testing::TestWithParam<Rip>
{
};

} // namespace

TEST_P(CueLayoutRipTest, GivesTheDrivesTrackStartsAndLengths)
{
    CueSheet sheet;
    std::string error;
    ASSERT_TRUE(CueSheet::parse(GetParam().sheet, sheet, error)) << error;
    CueLayout layout;
    ASSERT_TRUE(CueLayout::build(sheet, GetParam().fileFrames, layout, error)) << error;
    ASSERT_EQ(layout.toc.count(), 3);
    const std::int32_t starts[] = {0, 450, 975};
    const std::int64_t frames[] = {450, 525, 225};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(layout.toc.tracks[n - 1].sector, starts[n - 1]) << n;
        EXPECT_EQ(layout.toc.trackFrames(n), frames[n - 1]) << n;
    }
    // Every disc frame comes from somewhere, once.
    std::int64_t at = 0;
    for (const CueLayout::Run &run : layout.runs) {
        EXPECT_EQ(run.disc, at);
        at += run.frames;
    }
    EXPECT_EQ(at, 1200);
    // Track 2's pregap: the first file's frames 300 on, the second file's start, or silence.
    const CueLayout::Run &pregap = layout.runs[layout.runAt(400)];
    const std::string name = GetParam().name;
    if (name.find("PREGAP") != std::string::npos)
        EXPECT_EQ(pregap.file, -1);
    else
        EXPECT_EQ(pregap.offset + (400 - pregap.disc),
                  name.find("at its start") != std::string::npos ? 100 : 400);
}

INSTANTIATE_TEST_SUITE_P(Rips, CueLayoutRipTest, ::testing::ValuesIn(kRips),
                         [](const auto &param) { return "rip" + std::to_string(param.index); });

TEST(CueLayoutTest, KeepsTheSheetsTitlesAndFileTypes)
{
    CueSheet sheet;
    std::string error;
    ASSERT_TRUE(CueSheet::parse(kRips[0].sheet, sheet, error)) << error;
    CueLayout layout;
    ASSERT_TRUE(CueLayout::build(sheet, {1200}, layout, error));
    EXPECT_EQ(layout.toc.text.title, "Three Tones");
    EXPECT_EQ(layout.toc.text.performer, "The Sines");
    EXPECT_EQ(layout.toc.text.trackTitles, (std::vector<std::string>{"Low", "Mid", ""}));
    EXPECT_EQ(layout.toc.text.trackPerformers, (std::vector<std::string>{"", "A Guest", ""}));

    // A sheet in a Western code page, with a byte-order mark and names with spaces, of every type.
    ASSERT_TRUE(
        CueSheet::parse("\xef\xbb\xbfTITLE \"Caf\xe9\"\nFILE \"a b.bin\" BINARY\n  TRACK 01 AUDIO\n"
                        "    INDEX 01 00:00:00\nFILE \"c.raw\" MOTOROLA\n  TRACK 02 AUDIO\n"
                        "    INDEX 01 00:00:00\nFILE d.aiff AIFF\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n",
                        sheet, error))
        << error;
    EXPECT_EQ(sheet.title, "Caf\xc3\xa9");
    ASSERT_EQ(sheet.files.size(), 3u);
    EXPECT_EQ(sheet.files[0].name, "a b.bin");
    EXPECT_EQ(sheet.files[0].type, CueSheet::FileType::Binary);
    EXPECT_EQ(sheet.files[1].type, CueSheet::FileType::Motorola);
    EXPECT_EQ(sheet.files[2].name, "d.aiff");
    EXPECT_EQ(sheet.files[2].type, CueSheet::FileType::Decoded);
}

TEST(CueLayoutTest, DataTracksAreLeftOutAndTheAudioBeforeOneEndsAtItsPregap)
{
    CueSheet sheet;
    std::string error;
    ASSERT_TRUE(CueSheet::parse("FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    INDEX 00 00:02:00\n    INDEX 01 00:04:00\n"
                                "  TRACK 03 AUDIO\n    INDEX 01 00:08:00\n"
                                "  TRACK 04 MODE1/2352\n    INDEX 00 00:10:00\n    INDEX 01 00:12:00\n",
                                sheet, error));
    CueLayout layout;
    ASSERT_TRUE(CueLayout::build(sheet, {1000}, layout, error)) << error;
    ASSERT_EQ(layout.toc.count(), 2);
    EXPECT_EQ(layout.toc.tracks[0].sector, 300);
    EXPECT_EQ(layout.toc.trackFrames(1), 300);
    EXPECT_EQ(layout.toc.tracks[1].sector, 600);
    EXPECT_EQ(layout.toc.trackFrames(2), 150);
}

TEST(CueLayoutTest, SheetsThatCannotBePlayedSayWhy)
{
    const struct
    {
        const char *sheet;
        const char *why;
    } cases[] = {
        {"a shopping list\n", "not a cue sheet"},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 0x:zz\n", "track 1 has no INDEX 01"},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:08:00\n  TRACK 02 AUDIO\n    INDEX 01 "
         "00:04:00\n",
         "the times of track 2 go back"},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 "
         "00:20:00\n",
         "track 2 starts after the end of \"a.bin\""},
        {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n", "it has no audio track"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        CueSheet sheet;
        CueLayout layout;
        std::string error;
        const bool ok =
            CueSheet::parse(c.sheet, sheet, error) && CueLayout::build(sheet, {750}, layout, error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}
