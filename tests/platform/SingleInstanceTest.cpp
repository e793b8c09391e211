// Two copies on one socket folder: the second tells the first and does not listen itself.
#include "platform/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include "tests/support/TestCoreApplication.h"
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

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

    SingleInstance second(m_folder.path());
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));
    SingleInstance third(m_folder.path());
    EXPECT_EQ(third.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 2; }, 2000));
}

TEST_F(SingleInstanceTest, SocketLeftByAnEndedCopyIsTakenOver)
{
    // A socket file nobody listens on any more, as a copy that was killed leaves it.
    const std::string path = m_folder.file("horavox.sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);

    int announced = 0;
    SingleInstance first(m_folder.path());
    EXPECT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);
    SingleInstance second(m_folder.path());
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));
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

#include "platform/SignalNotifier.h"
#include <csignal>
#include <sys/wait.h>

TEST_F(SingleInstanceTest, AChildThatEndsIsCollectedFromTheEventLoop)
{
    int collected = 0;
    SignalNotifier childExits({SIGCHLD}, [&] {
        while (::waitpid(-1, nullptr, WNOHANG) > 0)
            ++collected;
    });
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return collected == 1; }, 5000));
    EXPECT_EQ(::kill(pid, 0), -1); // no zombie left behind
}
