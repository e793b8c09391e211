// The atomic file replace every data file is written through: whole or not at all, mode and links
// kept, a read-only file left alone, and the in-place rewrite where nothing can be made beside a file.
#include "platform/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int filesIn(const std::string &folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

// Runs f in a child process as the unprivileged user 65534 and returns its exit code (root writes into
// any folder, so the folder rules can only be seen as someone else).
template <typename F> int asNobody(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

} // namespace

TEST(AtomicFile, KeepsTheModeAndWritesThroughALink)
{
    TempFolder folder;
    folder.write("real.ini", "old", 0640);
    ASSERT_EQ(::symlink("real.ini", folder.file("link.ini").c_str()), 0);
    EXPECT_EQ(replaceFileAtomically(folder.file("link.ini"), "new contents"), 0);
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(folder.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(folder.file("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.read("real.ini"), "new contents");
    EXPECT_EQ(filesIn(folder.path()), 2);
}

TEST(AtomicFile, TemporaryFilesLeftByASaveThatWasKilledAreRemovedByTheNext)
{
    TempFolder folder;
    folder.write("Alarm.REc", "old");
    for (const char *left : {"Alarm.REc.tmp-a1B2c3", "Alarm.REc.tmp-ZZZZZZ"})
        folder.write(left, "half a save");
    // Not ours, or another file's: kept.
    for (const char *other :
         {"Alarm.REc.tmp-short", "Alarm.REc.tmp-abc_12", "Horavox.ini.tmp-a1B2c3", "notes"})
        folder.write(other, "kept");
    std::filesystem::create_directory(folder.file("Alarm.REc.tmp-Folder"));
    EXPECT_EQ(replaceFileAtomically(folder.file("Alarm.REc"), "new"), 0);
    EXPECT_EQ(folder.read("Alarm.REc"), "new");
    EXPECT_FALSE(folder.exists("Alarm.REc.tmp-a1B2c3"));
    EXPECT_FALSE(folder.exists("Alarm.REc.tmp-ZZZZZZ"));
    EXPECT_EQ(filesIn(folder.path()), 6);
}

TEST(AtomicFile, AWriteThatFailsLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder folder;
    folder.write("Alarm.REc", "the old file");
    // A file size limit makes the write fail part-way, for root too.
    int err = 0;
    {
        const FileSizeLimit full(16);
        err = replaceFileAtomically(folder.file("Alarm.REc"), std::string(4096, 'x'));
    }
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(folder.read("Alarm.REc"), "the old file");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFile, AFileMadeReadOnlyIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempFolder folder;
    const std::string path = folder.write("Horavox.ini", "[A]\n", 0444);
    ::chmod(folder.path().c_str(), 0777);
    ::chown(path.c_str(), 65534, 65534);
    EXPECT_EQ(asNobody([&] { return replaceFileAtomically(path, "changed"); }), EACCES);
    EXPECT_EQ(folder.read("Horavox.ini"), "[A]\n");
}

TEST(AtomicFile, AWritableFileInAFolderTheUserMayNotWriteIsRewrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755); // root's folder: nothing can be made beside the file
    const std::string path = folder.write("Alarm.REc", "a longer old content than the new one", 0644);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(asNobody([&] { return replaceFileAtomically(path, "new"); }), 0);
    EXPECT_EQ(folder.read("Alarm.REc"), "new");
    EXPECT_EQ(filesIn(folder.path()), 1);
    // A file the user cannot write there is refused, and stays as it was.
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(asNobody([&] { return replaceFileAtomically(path, "again"); }), EACCES);
    EXPECT_EQ(folder.read("Alarm.REc"), "new");
}
