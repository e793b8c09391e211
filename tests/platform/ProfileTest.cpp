// The profile file: letter case, comments and other lines kept, new entries, integers, and saves that
// keep what is in the file now (the replace itself is the atomic file's, tested with it).
#include "platform/Profile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    void write(const std::string &text) { m_folder.write("Horavox.ini", text); }
    std::string read() const { return m_folder.read("Horavox.ini"); }

    TempFolder m_folder;
    const std::string m_dir = m_folder.path();
    const std::string m_path = m_folder.file("Horavox.ini");
};

} // namespace

TEST_F(ProfileTest, MissingFileReadsDefaults)
{
    Profile p(m_path);
    EXPECT_TRUE(p.load());
    EXPECT_EQ(p.readString("Display", "Digital", "True"), "True");
    EXPECT_EQ(p.readInt("Voice", "HowOften", 1), 1u);
}

TEST_F(ProfileTest, NamesIgnoreLetterCaseAndCommentsAreSkipped)
{
    write("; a comment=with an equals sign\n[display]\nDIGITAL = False \n[Voice]\nhowoften=15\n");
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    EXPECT_EQ(p.readString("Display", "Digital", "True"), "False");
    EXPECT_EQ(p.readInt("VOICE", "HowOften", 1), 15u);
    EXPECT_FALSE(p.hasKey("", "; a comment"));
}

TEST_F(ProfileTest, IntegersReadTheLeadingDigits)
{
    write("[V]\na=12abc\nb=abc\nc=-5\nd=\ne=0852\n");
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    EXPECT_EQ(p.readInt("V", "a", 7), 12u);
    EXPECT_EQ(p.readInt("V", "b", 7), 0u);
    EXPECT_EQ(p.readInt("V", "c", 7), 0u);
    EXPECT_EQ(p.readInt("V", "d", 7), 0u);
    EXPECT_EQ(p.readInt("V", "e", 7), 852u);
    EXPECT_EQ(p.readInt("V", "missing", 7), 7u);
}

TEST_F(ProfileTest, WritesKeepEveryOtherLineByteForByte)
{
    const std::string before =
        "; keep me\r\n[Main]\r\nPlaceFlags=0\r\n\r\n[Other]\r\nodd line without equals\r\nX=1\r\n";
    write(before);
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    p.writeString("main", "PlaceFlags", "2");
    p.writeString("Main", "PlaceShowCmd", "1");
    p.writeString("New", "Key", "v");
    p.writeString("other", "x", "1");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(read(),
              "; keep me\r\n[Main]\r\nPlaceFlags=2\r\nPlaceShowCmd=1\r\n\r\n[Other]\r\nodd line without "
              "equals\r\nx=1\r\n\r\n[New]\r\nKey=v\r\n");
}

TEST_F(ProfileTest, FailedSaveLeavesTheOldFile)
{
    write("[A]\nk=1\n");
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    p.writeString("A", "k", "a longer value than the file size limit allows");
    // A file size limit makes the write fail part-way, for root too.
    bool saved = true;
    {
        const FileSizeLimit full(16);
        saved = p.save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read(), "[A]\nk=1\n");
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A folder in the file's place reads as an input/output error, for root too; a FIFO is not read at
    // all (with no writer, reading would wait for ever).
    const std::pair<int (*)(const char *), const char *> cases[] = {
        {[](const char *p) { return mkdir(p, 0700); }, "Is a directory"},
        {[](const char *p) { return mkfifo(p, 0600); }, "it is a FIFO, not a regular file"},
    };
    for (const auto &[make, reason] : cases) {
        SCOPED_TRACE(reason);
        ASSERT_EQ(make(m_path.c_str()), 0);
        struct stat before
        {
        };
        ASSERT_EQ(stat(m_path.c_str(), &before), 0);
        alarm(10); // a load that waits fails the test instead of holding it
        Profile p(m_path);
        EXPECT_FALSE(p.load());
        alarm(0);
        EXPECT_EQ(p.loadErrorText(), reason);
        p.writeString("A", "k", "1");
        EXPECT_FALSE(p.save());
        struct stat after
        {
        };
        ASSERT_EQ(stat(m_path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        remove(m_path.c_str());
    }
}

TEST_F(ProfileTest, ASaveKeepsWhatWasAddedToTheFileMeanwhile)
{
    write("[Voice]\nHowOften=1\n");
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    p.writeString("Voice", "HowOften", "15");
    // Edited by hand while the clock runs: a key changed, a section added.
    write("[Voice]\nHowOften=1\nPlay Wave=True\n[Other]\nx=1\n");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(read(), "[Voice]\nHowOften=15\nPlay Wave=True\n[Other]\nx=1\n");
    // Our entries are written once: a second save writes nothing of ours over a later edit.
    write("[Voice]\nHowOften=30\n");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(read(), "[Voice]\nHowOften=30\n");
}

TEST_F(ProfileTest, AFailedSaveKeepsOurEntriesForTheNextOne)
{
    write("[A]\nk=1\n");
    Profile p(m_path);
    ASSERT_TRUE(p.load());
    p.writeString("A", "k", "2");
    ::rename(m_path.c_str(), (m_path + ".away").c_str());
    ASSERT_EQ(mkdir(m_path.c_str(), 0700), 0);
    EXPECT_FALSE(p.save());
    ::rmdir(m_path.c_str());
    ::rename((m_path + ".away").c_str(), m_path.c_str());
    ASSERT_TRUE(p.save());
    EXPECT_EQ(read(), "[A]\nk=2\n");
}
