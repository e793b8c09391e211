// Two copies on one socket folder: the second tells the first and does not listen itself.
#include "platform/qt/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestCoreApplication.h"
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs several copies on one temporary socket folder and checks which becomes First and how often
// it is told of others. Most cases keep all copies in this process and let qWaitFor run the event
// loop until the callback has counted; the race needs real processes, held in step by pipes. The
// last case collects an ended child through SignalNotifier.
class SingleInstanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testCoreApplication(); }
    TempFolder m_folder;
};

} // namespace

TEST_F(SingleInstanceTest, SecondCopyWakesTheFirst)
{
    int announced = 0;
    SingleInstance first(m_folder.path());
    ASSERT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);
    EXPECT_FALSE(first.usesAbstractName());

    SingleInstance second(m_folder.path());
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));
    SingleInstance third(m_folder.path());
    EXPECT_EQ(third.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 2; }, 2000));
}

TEST_F(SingleInstanceTest, AFolderThatTakesNoSocketFallsBackToTheAbstractName)
{
    // A folder where nothing can be made (here one that is not there; read-only for a user alike).
    const std::string folder = m_folder.file("not-there");
    int announced = 0;
    SingleInstance first(folder);
    ASSERT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);
    EXPECT_TRUE(first.usesAbstractName());
    SingleInstance second(folder);
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));
    // Another folder's copy is not reached through it.
    SingleInstance other(m_folder.file("elsewhere"));
    EXPECT_EQ(other.start([] {}), SingleInstance::Role::First);
}

TEST_F(SingleInstanceTest, SocketLeftByAnEndedCopyIsTakenOver)
{
    // A socket file nobody listens on any more, as a copy that was killed leaves it.
    const std::string path = m_folder.file("horavox.sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // bind makes the file and close does not remove it; with no listener, a connect to it is
    // refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);

    int announced = 0;
    SingleInstance first(m_folder.path());
    EXPECT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);
    SingleInstance second(m_folder.path());
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));
}

TEST_F(SingleInstanceTest, CopiesStartedTogetherMakeOneFirstCopy)
{
    // Each child claims the folder at the same moment and reports its role; all stay until every role
    // is in, so the others find the one that listens.
    constexpr int kCopies = 6;
    // go releases the children, results carries one digit from each, done lets them exit.
    int go[2], results[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            ::close(results[0]);
            ::close(done[1]);
            char c;
            // Nothing is written to go: read returns 0 once the parent and all six children have
            // closed their write ends, so no child starts before the last is forked.
            [[maybe_unused]] ssize_t n = ::read(go[0], &c, 1); // the parent lets all go at once
            SingleInstance copy(m_folder.path());
            const char role = static_cast<char>('0' + static_cast<int>(copy.claim()));
            n = ::write(results[1], &role, 1);
            // Keeps the copy alive until the parent closes done; _exit then skips the test
            // runner's own cleanup.
            n = ::read(done[0], &c, 1);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(results[1]);
    ::close(done[0]);
    ::close(go[1]);
    std::string roles;
    char c;
    // The count ends the loop: children waiting on done still hold results open, so end of file
    // would not come.
    while (roles.size() < kCopies && ::read(results[0], &c, 1) == 1)
        roles += c;
    ::close(done[1]);
    ::close(results[0]);
    // Collected by pid here, so that none is left for the waitpid(-1) of the last case to count.
    for (const pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), '0' + static_cast<int>(SingleInstance::Role::First)), 1)
        << roles;
    EXPECT_EQ(std::count(roles.begin(), roles.end(), '0' + static_cast<int>(SingleInstance::Role::Second)),
              kCopies - 1)
        << roles;
}

TEST_F(SingleInstanceTest, APeerThatSaysSomethingElseAnnouncesNothing)
{
    int announced = 0;
    SingleInstance first(m_folder.path());
    ASSERT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, first.socketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const std::string noise(200, 'x');
    ASSERT_EQ(::send(fd, noise.data(), noise.size(), MSG_NOSIGNAL), static_cast<ssize_t>(noise.size()));
    QTest::qWait(200);
    ::close(fd);
    QTest::qWait(100);
    EXPECT_EQ(announced, 0);
}

#include "platform/qt/SignalNotifier.h"
#include <csignal>
#include <sys/wait.h>

TEST_F(SingleInstanceTest, AChildThatEndsIsCollectedFromTheEventLoop)
{
    int collected = 0;
    SignalNotifier childExits({SIGCHLD}, [&] {
        // Pending SIGCHLDs merge into one, so a single call may stand for several children;
        // WNOHANG ends the loop when no more have ended.
        while (::waitpid(-1, nullptr, WNOHANG) > 0)
            ++collected;
    });
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return collected == 1; }, 5000));
    // Signal 0 only asks whether the pid exists; a zombie would still answer 0.
    EXPECT_EQ(::kill(pid, 0), -1); // no zombie left behind
}
