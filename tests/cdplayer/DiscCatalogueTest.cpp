// The disc catalogue: the record layout, new and known discs, a thousand discs, damaged and unreadable
// files, and a file that cannot be written.
#include "cdplayer/DiscCatalogue.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the catalogue on files in a temporary folder and compares the bytes, record numbers and
// error texts it leaves. Looking up a disc makes it the current one, found by its key or added as
// a new record, and saving puts the current disc back in its place. Most expected files are built
// from the record struct itself, so one test spells the layout out by hand. A record has 10 bytes
// of key, 51 for the disc name, 20 times 51 for track names and 40 times 2 for the play list:
// 1161.
constexpr std::size_t kRecord = 1161;

std::string bytesOf(const TDiscRecord &r)
{
    // The struct's memory is taken as its image in the file, which holds only while it has no
    // padding and its size is kRecord.
    return std::string(reinterpret_cast<const char *>(&r), sizeof r);
}

// A file of n records, disc k with k + 1 tracks and lengths made from k.
std::string catalogueOf(int n)
{
    std::string file;
    for (int k = 0; k < n; ++k) {
        // The track count wraps to stay within 1 to 99, while the other two numbers grow with k
        // and keep the keys apart: discs 0 and 99 both have 1 track but differ in the rest.
        TDiscRecord r = newDiscRecord(k % 99 + 1, 0x1000u + k, 0x20u + k);
        r.DiscName.assign("Disc " + std::to_string(k));
        file += bytesOf(r);
    }
    return file;
}

// A file written anew and renamed over the path shows up here as a different inode, even when its
// bytes are equal.
ino_t inodeOf(const std::string &path)
{
    struct stat st
    {
    };
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

class DiscCatalogueTest : public ::testing::Test
{
protected:
    std::string path() const { return folder.file("CDNames.REc"); }
    TempFolder folder;
};

} // namespace

TEST_F(DiscCatalogueTest, TheFirstDiscCreatesTheFileWithOneRecord)
{
    DiscCatalogue catalogue(path());
    // The two numbers are made of different bytes so that a swap shows: the third argument is
    // stored first, low byte first, so 0x00100402 becomes 02 04 10 00.
    const auto found = catalogue.LookUpDisc(3, 0x00221105u, 0x00100402u);
    EXPECT_FALSE(found.inMemory);
    EXPECT_TRUE(found.error.empty());
    const std::string file = folder.read("CDNames.REc");
    ASSERT_EQ(file.size(), kRecord);
    EXPECT_EQ(catalogue.DiscRecordNo, 0);
    // Byte for byte: the key, "Unknown", "Untitled n" for its three tracks, empty names, forty -1 entries.
    std::string expected(kRecord, '\0');
    expected[0] = 3;
    std::memcpy(&expected[2], "\x02\x04\x10\x00", 4);
    std::memcpy(&expected[6], "\x05\x11\x22\x00", 4);
    expected[10] = 7;
    std::memcpy(&expected[11], "Unknown", 7);
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "Untitled " + std::to_string(n);
        // A name takes 51 bytes, its length and then room for 50 of text, so track 2 has its
        // length at 112 and its text from 113.
        expected[61 + 51 * (n - 1)] = static_cast<char>(name.size());
        std::memcpy(&expected[62 + 51 * (n - 1)], name.data(), name.size());
    }
    for (std::size_t k = 0; k < 40; ++k)
        expected[1081 + 2 * k] = expected[1082 + 2 * k] = '\xff';
    EXPECT_EQ(file, expected);
}

TEST_F(DiscCatalogueTest, AKnownDiscIsFoundAndNothingIsWritten)
{
    // This catalogue is gone after the statement, so a later one can know the disc only from the
    // file.
    DiscCatalogue(path()).LookUpDisc(5, 100, 20);
    DiscCatalogue second(path());
    second.LookUpDisc(7, 300, 40);
    const ino_t before = inodeOf(path());
    const std::string bytes = folder.read("CDNames.REc");

    DiscCatalogue later(path());
    later.LookUpDisc(5, 100, 20);
    EXPECT_EQ(later.DiscRecordNo, 0);
    later.LookUpDisc(7, 300, 40);
    EXPECT_EQ(later.DiscRecordNo, 1);
    // Equal bytes alone would also fit a file replaced by an identical copy; the inode rules that
    // out.
    EXPECT_EQ(inodeOf(path()), before);
    EXPECT_EQ(folder.read("CDNames.REc"), bytes);

    // Identified again while it stays in the drive: the file is not even read.
    std::filesystem::remove(path());
    const auto again = later.LookUpDisc(7, 300, 40);
    EXPECT_TRUE(again.inMemory);
    EXPECT_FALSE(folder.exists("CDNames.REc"));
}

TEST_F(DiscCatalogueTest, SavingTheSecondDiscRewritesItsRecordOnly)
{
    DiscCatalogue catalogue(path());
    catalogue.LookUpDisc(5, 100, 20);
    catalogue.LookUpDisc(7, 300, 40);
    ASSERT_EQ(catalogue.DiscRecordNo, 1);
    const std::string before = folder.read("CDNames.REc");
    catalogue.CurrentDisc.PlayListEntries[0] = 4;
    catalogue.CurrentDisc.DiscName.assign("Second");
    EXPECT_EQ(catalogue.SaveDisc(), "");
    const std::string after = folder.read("CDNames.REc");
    ASSERT_EQ(after.size(), 2 * kRecord);
    EXPECT_EQ(after.substr(0, kRecord), before.substr(0, kRecord));
    EXPECT_EQ(after.substr(kRecord), bytesOf(catalogue.CurrentDisc));
    // A disc whose key equals a known one's is taken for it.
    DiscCatalogue twin(path());
    twin.LookUpDisc(7, 300, 40);
    EXPECT_EQ(twin.discName(), "Second");
}

TEST_F(DiscCatalogueTest, AFifoInPlaceOfTheFileIsNamedAndNotWaitedOn)
{
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    ::alarm(10); // a read that waits fails the test instead of holding it
    DiscCatalogue catalogue(path());
    const auto found = catalogue.LookUpDisc(5, 100, 20);
    // Saving comes before the alarm is switched off, so a save that waits on the FIFO fails the
    // test too.
    const std::string saved = catalogue.SaveDisc();
    ::alarm(0);
    EXPECT_NE(found.error.find("could not be read: it is a FIFO, not a regular file"), std::string::npos)
        << found.error;
    EXPECT_EQ(saved, found.error);
    EXPECT_EQ(catalogue.discName(), "Unknown"); // the disc is shown as a new one
    struct stat st
    {
    };
    // A save that renamed a new file over the path would have replaced the FIFO; lstat looks at
    // the entry itself.
    ASSERT_EQ(::lstat(path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DiscCatalogueTest, ACatalogueOfAThousandDiscs)
{
    folder.write("CDNames.REc", catalogueOf(1000));
    DiscCatalogue catalogue(path());
    // The key must be made as catalogueOf makes it: 999 % 99 is 9, so the last disc has 10 tracks.
    catalogue.LookUpDisc(999 % 99 + 1, 0x1000u + 999, 0x20u + 999);
    EXPECT_EQ(catalogue.DiscRecordNo, 999);
    EXPECT_EQ(catalogue.discName(), "Disc 999");
    catalogue.LookUpDisc(12, 1, 2);
    EXPECT_EQ(catalogue.DiscRecordNo, 1000);
    EXPECT_EQ(folder.read("CDNames.REc").size(), 1001 * kRecord);

    catalogue.LookUpDisc(500 % 99 + 1, 0x1000u + 500, 0x20u + 500);
    catalogue.CurrentDisc.DiscName.assign("Renamed");
    EXPECT_EQ(catalogue.SaveDisc(), "");
    const std::string after = folder.read("CDNames.REc");
    const std::string original = catalogueOf(1000);
    EXPECT_EQ(after.substr(0, 500 * kRecord), original.substr(0, 500 * kRecord));
    // The file now holds 1001 records, so the comparison covers records 501 to 999 and leaves out
    // the one added at the end.
    EXPECT_EQ(after.substr(501 * kRecord, 499 * kRecord), original.substr(501 * kRecord));
    EXPECT_EQ(readDiscRecords(after)[500].DiscName.str(), "Renamed");
}

TEST_F(DiscCatalogueTest, ADamagedFileIsReadAsFarAsItMeansAnything)
{
    TDiscRecord odd = newDiscRecord(4, 77, 11);
    odd.DiscName.length = 200;
    odd.TrackNames[3].length = 51;
    odd.PlayListEntries[0] = 2;
    // Entries may run from -1 to 98. 99 and -7 lie outside and are read as -1, while 98 is kept
    // although this disc has only 4 tracks.
    odd.PlayListEntries[1] = 99;
    odd.PlayListEntries[2] = -7;
    odd.PlayListEntries[3] = 98;
    std::string file = bytesOf(odd) + std::string(500, '\x5a'); // and a part-record
    folder.write("CDNames.REc", file);

    const std::vector<TDiscRecord> records = readDiscRecords(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].DiscName.length, 50);
    EXPECT_EQ(records[0].TrackNames[3].length, 50);
    const TDiscRecord &read = records[0];
    EXPECT_EQ((std::vector<int>{read.PlayListEntries[0], read.PlayListEntries[1], read.PlayListEntries[2],
                                read.PlayListEntries[3]}),
              (std::vector<int>{2, -1, -1, 98}));

    // The next new disc goes over the part-record, at the next whole record's place.
    DiscCatalogue catalogue(path());
    catalogue.LookUpDisc(9, 1, 1);
    EXPECT_EQ(catalogue.DiscRecordNo, 1);
    const std::string after = folder.read("CDNames.REc");
    EXPECT_EQ(after.size(), 2 * kRecord);
    // The corrected lengths and entries exist only in what was read; adding a disc leaves the
    // damaged record's own bytes as they were.
    EXPECT_EQ(after.substr(0, kRecord), bytesOf(odd));

    // Bytes of any kind and length read without harm.
    std::string noise(5 * kRecord + 3, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 131 + 7);
    for (const TDiscRecord &r : readDiscRecords(noise)) {
        EXPECT_LE(r.DiscName.bytes().size(), 50u);
        for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
            EXPECT_TRUE(r.PlayListEntries[k] >= -1 && r.PlayListEntries[k] <= 98);
    }
}

TEST_F(DiscCatalogueTest, AFileThatCannotBeReadIsReportedAndNeverWritten)
{
    std::filesystem::create_directory(path()); // a folder where the file should be
    DiscCatalogue catalogue(path());
    const auto found = catalogue.LookUpDisc(3, 5, 6, CdText{"From CD-Text", "", {"One"}, {}});
    EXPECT_NE(found.error.find("could not be read"), std::string::npos);
    EXPECT_EQ(catalogue.discName(), "From CD-Text");
    EXPECT_EQ(catalogue.trackName(1), "One");
    // The record number stays at -1 while the disc has no known place in the file.
    EXPECT_EQ(catalogue.DiscRecordNo, -1);
    EXPECT_FALSE(catalogue.SaveDisc().empty());
    EXPECT_TRUE(std::filesystem::is_directory(path()));

    // Readable again: the record goes where its key is, else at the end.
    std::filesystem::remove(path());
    // The disc's own key is put third, behind two others, so the save must find it at 2; adding it
    // at the end would give 3.
    folder.write("CDNames.REc", catalogueOf(2) + bytesOf(newDiscRecord(3, 5, 6)));
    catalogue.CurrentDisc.DiscName.assign("Saved");
    EXPECT_EQ(catalogue.SaveDisc(), "");
    EXPECT_EQ(catalogue.DiscRecordNo, 2);
    EXPECT_EQ(readDiscRecords(folder.read("CDNames.REc"))[2].DiscName.str(), "Saved");
}

TEST_F(DiscCatalogueTest, ARecordThatCannotBeWrittenStaysInMemoryAndIsWrittenLater)
{
    DiscCatalogue catalogue(path());
    {
        // One record needs 1161 bytes, so a limit of 100 makes the write fail. The limit ends with
        // this block, and the save after it succeeds.
        FileSizeLimit limit(100);
        const auto found = catalogue.LookUpDisc(4, 8, 2);
        EXPECT_NE(found.error.find("could not be written"), std::string::npos);
        EXPECT_EQ(catalogue.discName(), "Unknown");
        catalogue.CurrentDisc.DiscName.assign("Mine");
        EXPECT_FALSE(catalogue.SaveDisc().empty());
        // The answer has to come from memory here, since no file exists; the name "Mine" survives
        // this lookup and is saved below.
        EXPECT_TRUE(catalogue.LookUpDisc(4, 8, 2).inMemory);
    }
    EXPECT_FALSE(folder.exists("CDNames.REc"));
    EXPECT_EQ(catalogue.SaveDisc(), "");
    EXPECT_EQ(readDiscRecords(folder.read("CDNames.REc")).at(0).DiscName.str(), "Mine");
}

TEST_F(DiscCatalogueTest, NamesFromCdTextAreCutAtACharacterWithinFiftyBytes)
{
    std::string longName;
    for (int i = 0; i < 30; ++i)
        longName += "\xc3\xa9"; // é, two bytes
    const TDiscRecord r = newDiscRecord(25, 1, 1, CdText{longName, "", {"", longName}, {}});
    EXPECT_EQ(r.DiscName.str(), longName.substr(0, 50));
    EXPECT_EQ(r.TrackNames[0].str(), "Untitled 1");
    EXPECT_EQ(r.TrackNames[1].str(), longName.substr(0, 50));
    std::string odd = "x" + longName; // 61 bytes: the 50th would split a character
    EXPECT_EQ(newDiscRecord(1, 1, 1, CdText{odd, "", {}, {}}).DiscName.str(), odd.substr(0, 49));
    // The performer before the title, for a track only when another performer plays it.
    const TDiscRecord byWhom = newDiscRecord(
        3, 1, 1, CdText{"Tones", "The Sines", {"Low", "Mid", ""}, {"The Sines", "A Guest", "A Guest"}});
    EXPECT_EQ(byWhom.DiscName.str(), "The Sines - Tones");
    EXPECT_EQ(byWhom.TrackNames[0].str(), "Low");
    EXPECT_EQ(byWhom.TrackNames[1].str(), "A Guest - Mid");
    EXPECT_EQ(byWhom.TrackNames[2].str(), "Untitled 3");
    // Tracks above 20 have no stored name: they are shown by number.
    EXPECT_EQ(discTrackName(r, 20), "Untitled 20");
    EXPECT_EQ(discTrackName(r, 21), "Track 21");
    EXPECT_EQ(discTrackName(r, 25), "Track 25");
    EXPECT_EQ(discTrackName(r, 26), "");
    EXPECT_EQ(discTrackName(r, 0), r.DiscName.str());
}
