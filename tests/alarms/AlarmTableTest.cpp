// The alarm table and its file: lengths, packing, bytes kept, the load and save rules, reordering.
#include "alarms/AlarmTable.h"
#include "AlarmRecords.h"
#include "common/EInOutError.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace alarmtest;

namespace {

// The table's file holds the records as raw memory images, so copying the object's bytes gives
// exactly what a save should write. The tests count on 261 bytes a record with no padding.
std::string recordBytes(const TAlarmRec &rec)
{
    return std::string(reinterpret_cast<const char *>(&rec), sizeof rec);
}

TAlarmRec named(AlarmKind kind, TDateTime start, std::string_view text)
{
    return alarm(kind, start, text);
}

class AlarmTableTest : public ::testing::Test
{
protected:
    // mkdtemp overwrites the X's in place, so the template must be a writable array, not a
    // literal. A new directory for each test lets filesInDir() count only what that test left
    // behind.
    void SetUp() override
    {
        char tmpl[] = "/tmp/horavox-alarms-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_path = m_dir + "/" + kAlarmFileName;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the caller loads the file. Existing content is truncated.
    void write(const std::string &bytes, const std::string &path = {}) const
    {
        std::ofstream(path.empty() ? m_path : path, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just as an empty file does. Tests that must tell
    // the two apart use exists().
    std::string read(const std::string &path = {}) const
    {
        std::ifstream in(path.empty() ? m_path : path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists() const { return ::access(m_path.c_str(), F_OK) == 0; }
    // Skipping names that start with a dot drops the "." and ".." entries. A save that left a
    // visible temporary file would raise the count above 1.
    int filesInDir() const
    {
        int n = 0;
        if (DIR *d = ::opendir(m_dir.c_str())) {
            while (const dirent *e = ::readdir(d))
                n += e->d_name[0] != '.';
            ::closedir(d);
        }
        return n;
    }
    // n records, Daily alarms "alarm 1" .. "alarm n".
    static std::string records(int n)
    {
        std::string bytes;
        // Counting from 1 makes the text match the slot the record lands in: "alarm 3" is loaded
        // into slot 3.
        for (int i = 1; i <= n; ++i)
            bytes += recordBytes(named(Daily, at(7, 0), "alarm " + std::to_string(i)));
        return bytes;
    }
    // A load that fails throws out of here before a table is returned, so tests that look at a
    // failed table build their own and call LoadAlarmTable themselves.
    AlarmTable loaded() const
    {
        AlarmTable table;
        table.LoadAlarmTable(m_path);
        return table;
    }

    std::string m_dir;
    std::string m_path;
};

TEST_F(AlarmTableTest, MissingFileIsCreatedEmptyAndTheFirstSaveWritesEverySlot)
{
    AlarmTable table = loaded();
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Loaded);
    ASSERT_TRUE(exists());
    EXPECT_EQ(read().size(), 0u);
    EXPECT_EQ(table.usedCount(), 0);
    table.SaveAlarmTable(m_path);
    // 50 slots of 261 bytes: free slots are written too, so the size doesn't depend on how many
    // alarms there are.
    EXPECT_EQ(read().size(), 13'050u);
    EXPECT_EQ(filesInDir(), 1); // no temporary file left beside it
}

struct LengthCase
{
    const char *name;
    std::string bytes;
    int used;
};

TEST_F(AlarmTableTest, FileLengths)
{
    // Only whole records count, and at most 50 of them. The 260-byte tail is one byte short of a
    // record, and its 'x' bytes would give a non-zero kind if it were wrongly taken as a fourth
    // alarm.
    const LengthCase cases[] = {
        {"empty", "", 0},
        {"three records", records(3), 3},
        {"three records and a part-record", records(3) + std::string(260, 'x'), 3},
        {"fifty records and a 50-byte tail", records(50) + std::string(50, 'x'), 50},
        {"sixty records", records(60), 50},
        {"a part-record only", std::string(100, '\x01'), 0},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        AlarmTable table = loaded();
        EXPECT_EQ(table.usedCount(), c.used);
        // Checks every slot, not just the count: slots up to the expected number are used and all
        // later ones are free.
        for (int k = 1; k <= AlarmTable::kSlots; ++k)
            EXPECT_EQ(table[k].Kind != Free, k <= c.used) << k;
        if (c.used > 0) {
            EXPECT_EQ(table[c.used].Text.str(), "alarm " + std::to_string(c.used));
        }
        table.SaveAlarmTable(m_path);
        const std::string saved = read();
        ASSERT_EQ(saved.size(), 13'050u);
        // Only the used records are compared, for example 3 * 261 = 783 bytes for three records. A
        // part-record at the end is not kept.
        EXPECT_EQ(saved.substr(0, c.used * 261u), c.bytes.substr(0, c.used * 261u));
    }
}

TEST_F(AlarmTableTest, UsedSlotsAreMovedToTheFrontInTheirOrder)
{
    // Only the kind is cleared, so the record keeps its text and start. A slot is free by its kind
    // alone, whatever else it still holds.
    TAlarmRec stale = named(Daily, at(6, 0), "stale");
    stale.Kind = Free;
    // Slots 1, 3 and 4 are free and 2 and 5 are used, so "second" must move to slot 1 and "fifth"
    // to slot 2. Their start times, 9:00 before 8:00, show that loading packs without sorting.
    write(recordBytes(stale) + recordBytes(named(Once, at(9, 0), "second")) + recordBytes(stale) +
          recordBytes(stale) + recordBytes(named(Daily, at(8, 0), "fifth")));
    AlarmTable table = loaded();
    EXPECT_EQ(table.usedCount(), 2);
    EXPECT_EQ(table[1].Text.str(), "second");
    EXPECT_EQ(table[2].Text.str(), "fifth");
    EXPECT_EQ(int(table[3].Kind), Free);
}

TEST_F(AlarmTableTest, AnyBytesOfUsedSlotsAreWrittenBackUnchanged)
{
    // Fifty records of random bytes (text not UTF-8, length bytes above 100, NaN doubles...), each
    // with some non-zero kind so that none of them is free.
    std::mt19937 random(261);
    std::string bytes(13'050, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random());
    // The kind lies at offset 221 of each 261-byte record. Setting one bit there makes it non-zero
    // whatever the random byte was, so no slot is free and packing moves nothing.
    for (int k = 0; k < 50; ++k)
        bytes[static_cast<std::size_t>(k) * 261 + 221] |= 0x10;
    // The first byte is the length of the first record's text. 200 is more than the 100 bytes the
    // text can hold, so reading it must be capped, while the saved file must still carry the 200.
    bytes[0] = static_cast<char>(200);
    bytes[1] = static_cast<char>(0xff); // not UTF-8
    write(bytes);
    AlarmTable table = loaded();
    EXPECT_EQ(table.usedCount(), 50);
    EXPECT_EQ(table[1].Text.bytes().size(), 100u);
    table.SaveAlarmTable(m_path);
    EXPECT_EQ(read(), bytes);
}

TEST_F(AlarmTableTest, GarbageOfAnyLengthLoads)
{
    std::mt19937 random(7);
    // The sizes sit on either side of one record (261) and of a full table (13,050), where an
    // off-by-one in the length handling would show.
    for (const std::size_t size : {1u, 260u, 261u, 262u, 5000u, 13'049u, 13'051u, 40'000u}) {
        std::string bytes(size, '\0');
        for (char &c : bytes)
            c = static_cast<char>(random());
        write(bytes);
        AlarmTable table = loaded();
        EXPECT_LE(table.usedCount(), static_cast<int>(size / 261));
        // Stops one slot early because each step also looks at k + 1. A free slot followed by a
        // used one is a gap.
        for (int k = 1; k < AlarmTable::kSlots; ++k)
            EXPECT_TRUE(table[k].Kind != Free || table[k + 1].Kind == Free) << "gap after slot " << k;
    }
}

TEST_F(AlarmTableTest, FileThatCannotBeOpenedIsReportedAndNeverOverwritten)
{
    // A link that names itself is there but cannot be opened.
    ASSERT_EQ(::symlink(kAlarmFileName, m_path.c_str()), 0);
    AlarmTable table;
    std::string message;
    // If nothing is thrown, the message stays empty and the comparison below fails, so this also
    // checks that the load throws.
    try {
        table.LoadAlarmTable(m_path);
    } catch (const EInOutError &e) {
        message = e.what();
    }
    // The message names the file and the cause, and keeps the error number.
    EXPECT_EQ(message, "The alarm file " + m_path +
                           " could not be read: Too many levels of symbolic links "
                           "(I/O error 40)");
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Failed);
    EXPECT_EQ(table.loadError(), message);

    // The user adds an alarm; the save point leaves what it could not load alone.
    EXPECT_EQ(table.InsertInOrder(daily(at(6, 0))), 1);
    table.SaveAlarmTable(m_path);
    // readlink adds no terminating zero. The zeroed array, with one byte held back from the size,
    // keeps the target a valid C string.
    char target[64] = {};
    // Had the save put a regular file in place of the link, readlink would return -1 here.
    EXPECT_EQ(::readlink(m_path.c_str(), target, sizeof target - 1),
              static_cast<ssize_t>(std::strlen(kAlarmFileName)));
    EXPECT_STREQ(target, kAlarmFileName);
    EXPECT_EQ(filesInDir(), 1);
}

TEST_F(AlarmTableTest, UnreadableFileIsNeverOverwrittenUntilALoadSucceeds)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    write(records(3));
    ASSERT_EQ(::chmod(m_path.c_str(), 0200), 0); // write-only: it cannot be read
    AlarmTable table;
    EXPECT_THROW(table.LoadAlarmTable(m_path), EInOutError);
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Failed);
    table.InsertInOrder(daily(at(6, 0)));
    table.SaveAlarmTable(m_path);
    // Read permission has to come back both for the comparison and for the second load.
    ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0);
    EXPECT_EQ(read(), records(3));

    // Once a load succeeds, saves write again.
    table.LoadAlarmTable(m_path);
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Loaded);
    table.RemoveSlot(1);
    table.SaveAlarmTable(m_path);
    // With "alarm 1" removed, the file must start with the old second and third records, which are
    // the 522 bytes after the first 261.
    EXPECT_EQ(read().substr(0, 2 * 261), records(3).substr(261));
}

TEST_F(AlarmTableTest, FileThatCannotBeReadIsReportedAndLeftAlone)
{
    // A folder where the file should be opens, but reading fails; a FIFO is not opened at all (with no
    // writer it would hold the start-up for ever).
    struct Case
    {
        const char *name;
        int (*make)(const char *path);
        const char *reason;
        bool (*stillThere)(mode_t mode);
    };
    const Case cases[] = {
        {"folder", [](const char *p) { return ::mkdir(p, 0755); }, "Is a directory (I/O error 21)",
         [](mode_t m) { return S_ISDIR(m); }},
        {"FIFO", [](const char *p) { return ::mkfifo(p, 0600); },
         "it is a FIFO, not a regular file (I/O error 22)", [](mode_t m) { return S_ISFIFO(m); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.make(m_path.c_str()), 0);
        ::alarm(10); // a load that waits fails the test instead of holding it
        AlarmTable table;
        std::string message;
        try {
            table.LoadAlarmTable(m_path);
        } catch (const EInOutError &e) {
            message = e.what();
        }
        ::alarm(0);
        EXPECT_EQ(message, "The alarm file " + m_path + " could not be read: " + c.reason);
        EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Failed);
        // After a failed load, a save does nothing and doesn't throw.
        EXPECT_NO_THROW(table.SaveAlarmTable(m_path));
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(m_path.c_str(), &st), 0);
        EXPECT_TRUE(c.stillThere(st.st_mode));
        ::remove(m_path.c_str());
    }
}

TEST_F(AlarmTableTest, FileThatCannotBeCreatedIsReported)
{
    // A regular file used as a folder in the path makes creation fail for root too, so this test
    // needs no skip.
    write("not a folder", m_dir + "/file");
    AlarmTable table;
    EXPECT_THROW(table.LoadAlarmTable(m_dir + "/file/" + kAlarmFileName), EInOutError);
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Failed);
}

TEST_F(AlarmTableTest, TableNeverLoadedIsNeverSaved)
{
    write(records(2));
    AlarmTable table;
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::NotLoaded);
    table.InsertInOrder(daily(at(6, 0)));
    table.SaveAlarmTable(m_path);
    EXPECT_EQ(read(), records(2));
    ::unlink(m_path.c_str());
    // Even with no file left to protect, a table that was never loaded must not create one.
    table.SaveAlarmTable(m_path);
    EXPECT_FALSE(exists());
}

TEST_F(AlarmTableTest, FailedSaveKeepsTheOldFileAndTheTable)
{
    write(records(3));
    AlarmTable table = loaded();
    table.RemoveSlot(1);
    // A file size limit makes the write fail part-way, for root too.
    std::string message;
    {
        // 4096 bytes is less than the 13,050 of a full save, so the write stops part-way. The
        // inner scope lifts the limit before the retry further down.
        const FileSizeLimit full(4096);
        try {
            table.SaveAlarmTable(m_path);
        } catch (const EInOutError &e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "The alarm file " + m_path + " could not be written: File too large (I/O error 27)");
    EXPECT_EQ(read(), records(3));
    EXPECT_EQ(filesInDir(), 1);
    // The removal made before the failed save is still in memory and the state is still Loaded, so
    // the same save can simply be repeated.
    EXPECT_EQ(table.usedCount(), 2);
    EXPECT_EQ(table.loadState(), AlarmTable::LoadState::Loaded);
    table.SaveAlarmTable(m_path);
    EXPECT_EQ(read().substr(0, 2 * 261), records(3).substr(261));
}

TEST_F(AlarmTableTest, OnlyChangesBeyondTheRunsCountAsChangedSinceTheFileWasReadOrWritten)
{
    write(records(3));
    AlarmTable table = loaded();
    EXPECT_FALSE(table.changedSinceStored());
    // What runs keep in a slot is no change of the alarms.
    table[1].NextRun = 45'000.5;
    table[2].StopAt = 45'000.75;
    table[3].Instance = 40;
    table[3].WaveFile.assign("");
    EXPECT_FALSE(table.changedSinceStored());
    table[2].Text.assign("Edited");
    EXPECT_TRUE(table.changedSinceStored());
    table.SaveAlarmTable(m_path);
    EXPECT_FALSE(table.changedSinceStored());
    table.RemoveSlot(1);
    EXPECT_TRUE(table.changedSinceStored());
}

TEST_F(AlarmTableTest, WriteProtectedFileLoadsButIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes any file";
    write(records(2));
    // The directory stays writable, so the system would allow a new file to be renamed over this
    // one. The refusal has to come from the file's own mode.
    ASSERT_EQ(::chmod(m_path.c_str(), 0444), 0);
    AlarmTable table = loaded();
    EXPECT_EQ(table.usedCount(), 2);
    table.RemoveSlot(1);
    EXPECT_THROW(table.SaveAlarmTable(m_path), EInOutError);
    EXPECT_EQ(read(), records(2));
}

TEST(AlarmTableSlots, NumbersOutsideOneToFiftyAreRefused)
{
    AlarmTable table;
    EXPECT_THROW(table[0], std::out_of_range);
    EXPECT_THROW(table[51], std::out_of_range);
    EXPECT_NO_THROW(table[50]);
    // Unlike indexing, removing a slot number out of range is ignored without an exception.
    table.RemoveSlot(0);
    table.RemoveSlot(51);
    EXPECT_EQ(table.usedCount(), 0);
}

TEST(AlarmTableSlots, RemoveClosesTheGap)
{
    AlarmTable table;
    // The start times rise with i, so each insert lands at the end and returns i.
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(table.InsertInOrder(named(Daily, at(i, 0), "alarm " + std::to_string(i))), i);
    table.RemoveSlot(3);
    EXPECT_EQ(table.usedCount(), 9);
    // Everything behind the removed slot moves up by one: slot 3 now holds "alarm 4" and slot 9
    // holds "alarm 10".
    for (int k = 3; k <= 9; ++k)
        EXPECT_EQ(table[k].Text.str(), "alarm " + std::to_string(k + 1));
    EXPECT_EQ(int(table[10].Kind), Free);
}

TEST(AlarmTableSlots, RemoveTheLastOfAFullTable)
{
    AlarmTable table;
    for (int i = 0; i < 50; ++i)
        ASSERT_GT(table.InsertInOrder(daily(at(7, 0))), 0);
    // No slot follows the last one to be moved into its place, so it must be cleared by itself. A
    // cleared slot is Free but has Active set to 1.
    table.RemoveSlot(50);
    EXPECT_EQ(table.usedCount(), 49);
    EXPECT_EQ(int(table[50].Kind), Free);
    EXPECT_EQ(table[50].Active, 1);
}

struct InsertCase
{
    const char *name;
    std::vector<TAlarmRec> before;
    TAlarmRec rec;
    int slot;
};

TEST(AlarmTableSlots, InsertInOrder)
{
    // A new record goes before the first slot whose kind ranks no lower and whose start is no
    // earlier. In the third case the Once at 11:00 passes both Daily records, since a later kind
    // alone doesn't stop it, and ends in slot 4. In the fifth, a strict comparison would see 7:00
    // less 1e-12 as earlier and give slot 2; the expected 1 shows that such starts count as equal.
    const InsertCase cases[] = {
        {"daily after once and recurs",
         {named(Once, at(8, 0), "a"), named(Recurs, at(9, 0), "b")},
         named(Daily, at(7, 0), "new"),
         3},
        {"early once first",
         {named(Once, at(8, 0), "a"), named(Recurs, at(9, 0), "b")},
         named(Once, at(7, 0), "new"),
         1},
        {"once among later kinds by start time",
         {named(Once, at(9, 0), "a"), named(Daily, at(8, 0), "b"), named(Daily, at(10, 0), "c")},
         named(Once, at(11, 0), "new"),
         4},
        {"equal kind and start goes before",
         {named(Daily, at(7, 0), "a"), named(Daily, at(7, 0), "b")},
         named(Daily, at(7, 0), "new"),
         1},
        {"equal start in a hair's difference",
         {named(Daily, at(7, 0) - 1e-12, "a")},
         named(Daily, at(7, 0), "new"),
         1},
        {"into an empty table", {}, named(Every, at(7, 0), "new"), 1},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        AlarmTable table;
        // The slots are filled directly, not through InsertInOrder, so the starting order is
        // exactly the one listed.
        int k = 1;
        for (const TAlarmRec &rec : c.before)
            table[k++] = rec;
        EXPECT_EQ(table.InsertInOrder(c.rec), c.slot);
        EXPECT_EQ(table[c.slot].Text.str(), "new");
        EXPECT_EQ(table.usedCount(), static_cast<int>(c.before.size()) + 1);
    }
}

TEST(AlarmTableSlots, InsertIntoTheLastFreeSlotThenNoRoom)
{
    AlarmTable table;
    for (int i = 0; i < 49; ++i)
        ASSERT_GT(table.InsertInOrder(named(Once, at(6, 0), "old")), 0);
    EXPECT_EQ(table.InsertInOrder(named(Daily, at(23, 0), "fiftieth")), 50);
    // The slots lie one after another in memory, so the whole table can be copied from the address
    // of slot 1 and compared byte for byte.
    const std::string full(reinterpret_cast<const char *>(&table[1]), AlarmTable::kFileSize);
    // This record would belong in slot 1, so it shows that a full table is refused before anything
    // is shifted; the next one would belong past the end.
    EXPECT_EQ(table.InsertInOrder(named(Once, at(5, 0), "no room")), 0);
    EXPECT_EQ(table.InsertInOrder(named(Daily, at(23, 30), "no room")), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&table[1]), AlarmTable::kFileSize), full);
}

TEST(AlarmTableSlots, InsertRefusesARecordThatIsNoAlarm)
{
    AlarmTable table;
    EXPECT_EQ(table.InsertInOrder(named(Free, at(7, 0), "free")), 0);
    // A kind outside the known ones is refused like Free: the result is 0 and no slot is taken.
    EXPECT_EQ(table.InsertInOrder(named(static_cast<AlarmKind>(9), at(7, 0), "odd")), 0);
    EXPECT_EQ(table.usedCount(), 0);
}

} // namespace
