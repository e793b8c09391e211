// The play list editor's and the name editor's rules: stored entries, lines, drops, and the name buffer.
#include "cdplayer/DiscCatalogue.h"
#include "cdplayer/NameEditState.h"
#include "cdplayer/PlayListRules.h"

#include <gtest/gtest.h>

using namespace PlayListRules;

namespace {

// Checks the editing rules without any window, on discs made in memory. A play list is edited as
// lines of text: the stored track indexes are turned into lines, the lines are deleted, dropped or
// moved, and storing looks each text up among the track names to get indexes again. Names are
// edited in a separate buffer, which is filled from the disc and reaches it only when it is taken
// back.
TDiscRecord discWith(int tracks)
{
    return newDiscRecord(tracks, 1, 1);
}

std::vector<int> entries(const TDiscRecord &disc)
{
    std::vector<int> out;
    for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
        out.push_back(disc.PlayListEntries[k]);
    // Only the empty entries at the end are dropped. One between two tracks stays, so the tests
    // can see where a gap was stored.
    while (!out.empty() && out.back() == -1)
        out.pop_back();
    return out;
}

} // namespace

TEST(PlayListRulesTest, StoresEachLineAsTheFirstTrackWithItsText)
{
    TDiscRecord disc = discWith(5);
    Lines tracks = trackLines(disc);
    tracks[3] = tracks[1]; // tracks 2 and 4 share a name
    disc.TrackNames[3].assign(tracks[1]);
    // Indexes count from 0: "Untitled 2" fits tracks 2 and 4 and is stored as 1, and "gone" fits
    // none and leaves -1 in its place.
    store(disc, {"Untitled 3", "Untitled 3", "Untitled 2", "gone", "Untitled 5"}, tracks);
    // The same track twice is two entries; a name two tracks share is the first of them; a line no
    // track has is an empty entry.
    EXPECT_EQ(entries(disc), (std::vector<int>{2, 2, 1, -1, 4}));

    Lines many(45, "Untitled 1");
    // The play list has room for 40 entries, so the last five of these 45 lines are dropped.
    store(disc, many, tracks);
    EXPECT_EQ(entries(disc), std::vector<int>(40, 0));
    // Storing no lines must also clear the 40 entries left by the store before.
    store(disc, {}, tracks);
    EXPECT_TRUE(entries(disc).empty());
}

TEST(PlayListRulesTest, ShowsTheStoredEntriesSkippingEmptyAndMissingOnes)
{
    TDiscRecord disc = discWith(3);
    disc.PlayListEntries[0] = 2;
    disc.PlayListEntries[1] = -1;
    disc.PlayListEntries[2] = 0;
    disc.PlayListEntries[3] = 7; // a track the disc does not have
    EXPECT_EQ(linesOf(disc, trackLines(disc)), (Lines{"Untitled 3", "Untitled 1"}));
}

TEST(PlayListRulesTest, RenamingKeepsThePlayListOnTheSameTracks)
{
    TDiscRecord disc = discWith(4);
    store(disc, {"Untitled 4", "Untitled 2", "Untitled 4"}, trackLines(disc));
    disc.TrackNames[3].assign("Finale");
    const Lines lines = linesOf(disc, trackLines(disc));
    EXPECT_EQ(lines, (Lines{"Finale", "Untitled 2", "Finale"}));
    // The lines and the track texts must both be made after the renaming: an old line "Untitled 4"
    // would no longer match a track and would be stored as -1.
    store(disc, lines, trackLines(disc));
    EXPECT_EQ(entries(disc), (std::vector<int>{3, 1, 3}));
}

TEST(PlayListRulesTest, DeletesEverySelectedLineAlsoAdjacentOnes)
{
    Lines lines{"a", "b", "c", "d", "e"};
    // The numbers refer to the list as it was before the call, in whatever order they come; 9 and
    // -1 name no line and are ignored.
    removeLines(lines, {3, 1, 2, 9, -1});
    EXPECT_EQ(lines, (Lines{"a", "e"}));
}

TEST(PlayListRulesTest, DropsAndMoves)
{
    Lines lines{"a", "b", "c"};
    dropTrack(lines, "x", -1);
    dropTrack(lines, "y", 0);
    EXPECT_EQ(lines, (Lines{"y", "a", "b", "c", "x"}));
    // The second number is where the line ends up once it has been taken out: "y" goes from 0 to
    // 3, and "a", "b" and "c" move up.
    EXPECT_TRUE(moveLine(lines, 0, 3));
    EXPECT_EQ(lines, (Lines{"a", "b", "c", "y", "x"}));
    EXPECT_TRUE(moveLine(lines, 4, 0));
    EXPECT_EQ(lines, (Lines{"x", "a", "b", "c", "y"}));
    EXPECT_FALSE(moveLine(lines, 2, 2));
    EXPECT_FALSE(moveLine(lines, 2, -1));

    EXPECT_TRUE(acceptsDrop(Source::Tracks, -1, -1));
    EXPECT_TRUE(acceptsDrop(Source::Tracks, 2, 2));
    EXPECT_TRUE(acceptsDrop(Source::PlayList, 1, 2));
    // A play list line dropped on itself would move nowhere, so it is refused; the same numbers
    // are fine for a track, which comes from the other list.
    EXPECT_FALSE(acceptsDrop(Source::PlayList, 2, 2));
    EXPECT_FALSE(acceptsDrop(Source::PlayList, -1, 2));
}

TEST(NameEditStateTest, TheDiscNameAndTheTrackNamesWithPrevAndNext)
{
    TDiscRecord disc = discWith(3);
    NameEditState names;
    names.startDiscName(disc);
    EXPECT_TRUE(names.editsDiscName());
    EXPECT_EQ(names.label(), "CD Name");
    EXPECT_EQ(names.current(), "Unknown");
    names.store("Evening");
    names.takeDiscName(disc);
    EXPECT_EQ(disc.DiscName.str(), "Evening");

    ASSERT_TRUE(names.startTrackNames(disc, 0));
    EXPECT_EQ(names.label(), "Track 1 Name");
    names.store("One");
    names.previous(); // the first stays the first
    EXPECT_EQ(names.label(), "Track 1 Name");
    EXPECT_EQ(names.current(), "One");
    names.next();
    names.next();
    names.store("Three");
    names.next(); // the last stays the last
    EXPECT_EQ(names.label(), "Track 3 Name");
    names.takeTrackNames(disc);
    EXPECT_EQ(disc.TrackNames[0].str(), "One");
    EXPECT_EQ(disc.TrackNames[1].str(), "Untitled 2");
    EXPECT_EQ(disc.TrackNames[2].str(), "Three");
    EXPECT_FALSE(names.startTrackNames(disc, -1));
}

TEST(NameEditStateTest, NamesAreCutToFiftyBytesAndUnchangedOnesKeepTheirBytes)
{
    TDiscRecord disc = discWith(2);
    disc.TrackNames[1].assign("\xff\xfe raw");
    NameEditState names;
    ASSERT_TRUE(names.startTrackNames(disc, 1));
    // These bytes are not valid UTF-8. Storing a name that was not changed must not repair or cut
    // them.
    names.store("\xff\xfe raw");
    EXPECT_EQ(names.current(), "\xff\xfe raw");
    std::string euros;
    for (int i = 0; i < 20; ++i)
        euros += "\xe2\x82\xac"; // three bytes each: sixteen fit
    // Sixteen characters take 48 bytes, and a seventeenth would reach 51, past the limit of 50.
    names.store(euros);
    EXPECT_EQ(names.current(), euros.substr(0, 48));
}

TEST(NameEditStateTest, ADiscOfMoreThanTwentyTracksEditsTheTwentyNamesItKeeps)
{
    TDiscRecord disc = discWith(45);
    NameEditState names;
    EXPECT_FALSE(names.startTrackNames(disc, 20)); // track 21: no stored name
    ASSERT_TRUE(names.startTrackNames(disc, 19));
    // The buffer holds as many names as the disc keeps, 20, and not its 45 tracks, so next stops
    // at track 20.
    EXPECT_EQ(names.EditCount, 20);
    names.next();
    EXPECT_EQ(names.label(), "Track 20 Name");
    names.store("Twenty");
    names.takeTrackNames(disc);
    EXPECT_EQ(disc.TrackNames[19].str(), "Twenty");
    EXPECT_EQ(discTrackName(disc, 21), "Track 21");
}
